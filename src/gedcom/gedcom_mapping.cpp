#include "gedcom/gedcom_mapping.h"

#include <fmt/core.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "gedcom/cp437_text.h"
#include "gedcom/gedcom_date_reader.h"
#include "gedcom/gedcom_line_reader.h"
#include "gedcom/personal_name.h"
#include "gedcom/place_parts.h"
#include "platform/cp437.h"
#include "platform/pc_text.h"
#include "platform/text_hash.h"

namespace kr {
namespace {

// Keyed: a file of many xrefs of one fixed hash would make every pointer's look-up a search of
// them all.
using XrefTable = std::unordered_map<std::string, int32_t, KeyedTextHash>;

// A name record holds 16 characters and a zero byte.
constexpr size_t kNameWidth = 16;
// Identifiers are not cut to this width: one that is longer is passed over for the next source, or
// left out.
constexpr size_t kIdTextWidth = 10;

class Mapper {
 public:
  // Keeps references only, so the records and the log must outlive the mapper.
  Mapper(const GedcomRecords& records, ImportLog& log) : records_(records), log_(log) {}

  // The order of the calls matters. PlaceSpouses reads the sexes MapPerson stored,
  // BreakAncestorLoops needs both the marriages and the chosen parents, LinkChildren must see the
  // links that were cut, and LinkOwnMarriages must see the slots after swapping.
  PafDatabasePlan Map() {
    IndexRecords();
    plan_.individuals.reserve(records_.individuals.size());
    plan_.marriages.reserve(records_.families.size());
    for (const GedcomIndividual& person : records_.individuals) {
      plan_.individuals.push_back(MapPerson(person));
    }
    PlaceSpouses();
    ChooseParents();
    BreakAncestorLoops();
    LinkChildren();
    LinkOwnMarriages();
    // A returned member is copied unless it is moved, and the plan can be large; plan_ is not to
    // be read after this.
    return std::move(plan_);
  }

 private:
  // The code page text of a GEDCOM text, trimmed and cut to width; what it lost is logged.
  std::string Stored(std::string_view utf8, size_t width, int32_t line, std::string_view what) {
    const std::string given(Trimmed(utf8));
    Cp437Text converted = ToCp437Text(given);
    std::string text(Trimmed(converted.text));
    auto shown = [&] { return fmt::format("{} \"{}\"", what, given); };
    if (converted.transliterated) {
      log_.Add(line, ImportLoss::Transliterated,
               fmt::format("{} stored as \"{}\"", shown(), Cp437ToUtf8(text)));
    }
    if (converted.replaced) {
      log_.Add(line, ImportLoss::ReplacedCharacter,
               fmt::format("{} stored as \"{}\"", shown(), Cp437ToUtf8(text)));
    }
    if (text.size() > width) {
      text = Trimmed(text.substr(0, width));
      log_.Add(line, ImportLoss::TextCut, fmt::format("{} cut to \"{}\"", shown(), Cp437ToUtf8(text)));
    }
    NoteSpelling(text, line);
    return text;
  }

  // The name list holds one record per text in capitals, in the spelling met first, so a later
  // spelling in other letter case ("Leroy" after "LeRoy", a place "Paris" after a surname
  // "PARIS") is held as that one. The texts come here in the order the database writer
  // collects them.
  void NoteSpelling(const std::string& text, int32_t line) {
    if (text.empty()) return;
    const auto [first, added] = first_spelling_.try_emplace(ToCapitals(text), text);
    if (added || first->second == text) return;
    const std::string later = Cp437ToUtf8(text);
    const std::string earlier = Cp437ToUtf8(first->second);
    log_.Add(line, ImportLoss::SpellingJoined,
             fmt::format("\"{}\" held as \"{}\"", later, earlier),
             fmt::format("{} as {}", later, earlier));
  }

  // Must run before anything is resolved. Vector position i becomes number i + 1, which keeps 0
  // free to mean no record.
  void IndexRecords() {
    person_of_xref_.reserve(records_.individuals.size());
    family_of_xref_.reserve(records_.families.size());
    for (size_t i = 0; i < records_.individuals.size(); ++i) {
      Index(records_.individuals[i].xref, records_.individuals[i].line,
            static_cast<int32_t>(i + 1), person_of_xref_);
    }
    for (size_t i = 0; i < records_.families.size(); ++i) {
      Index(records_.families[i].xref, records_.families[i].line, static_cast<int32_t>(i + 1),
            family_of_xref_);
    }
  }

  void Index(const std::string& xref, int32_t line, int32_t number,
             XrefTable& index) {
    if (xref.empty()) return;
    if (!index.try_emplace(xref, number).second) {
      log_.Add(line, ImportLoss::DuplicateIdentifier,
               fmt::format("{} was used before; pointers to it reach the first record", xref));
    }
  }

  int32_t Resolve(const GedcomValue& pointer,
                  const XrefTable& index) {
    if (pointer.line == 0) return 0;
    auto found = index.find(pointer.text);
    if (found != index.end()) return found->second;
    log_.Add(pointer.line, ImportLoss::MissingRecord,
             fmt::format("{} is no record of the file; the link is left out", pointer.text));
    return 0;
  }

  // Names a person for log messages by xref, or by line when there is none; rin must be at least
  // 1.
  std::string Who(int32_t rin) const {
    const GedcomIndividual& person = records_.individuals[rin - 1];
    return person.xref.empty() ? fmt::format("the INDI of line {}", person.line) : person.xref;
  }

  std::string WhichFamily(int32_t m) const {
    const GedcomFamily& family = records_.families[m - 1];
    return family.xref.empty() ? fmt::format("the FAM of line {}", family.line) : family.xref;
  }

  // The first source with text wins: the suffix within the name, then NSFX, NPFX and TITL. The log
  // line is that of the source used.
  std::string Title(const GedcomIndividual& person, const NameParts& name) {
    if (!name.suffix.empty()) return Stored(name.suffix, kNameWidth, person.name.line, "title");
    for (const GedcomValue* source : {&person.name_suffix, &person.name_prefix, &person.title}) {
      if (!Trimmed(source->text).empty()) {
        return Stored(source->text, kNameWidth, source->line, "title");
      }
    }
    return {};
  }

  char Sex(const GedcomValue& sex) {
    if (sex.line == 0) return ' ';
    const std::string value = ToCapitals(Trimmed(sex.text));
    if (value == "M" || value == "F") return value[0];
    if (value != "U") {
      log_.Add(sex.line, ImportLoss::SexOther, fmt::format("SEX \"{}\" stored as ?", sex.text));
    }
    return '?';
  }

  EventPlan Event(const GedcomEvent& event) {
    EventPlan plan;
    if (event.date.line != 0) {
      MappedDate date = MapGedcomDate(event.date.text);
      plan.date = date.text;
      if (date.loss) {
        log_.Add(event.date.line, *date.loss,
                 fmt::format("DATE \"{}\": {}", Trimmed(event.date.text), date.why));
      }
    }
    if (event.place.line != 0) {
      PlaceParts place = SplitPlace(event.place.text);
      if (place.joined) {
        // Logged before the parts are stored, so the message shows the whole joined fourth part
        // even if Stored then cuts it to 16 characters.
        log_.Add(event.place.line, ImportLoss::PlaceJoined,
                 fmt::format("PLAC \"{}\": Place4 \"{}\"", Trimmed(event.place.text),
                             place.parts[3]));
      }
      for (size_t p = 0; p < 4; ++p) {
        plan.places[p] = Stored(place.parts[p], kNameWidth, event.place.line, "place part");
      }
    }
    return plan;
  }

  // Tries the xref without its @ signs, then the REFN, and takes the first that is 1 to 10
  // characters long. "@I12@" gives "I12"; an xref of 14 characters gives way to a REFN of 6
  // without a log entry, since an identifier was still kept.
  std::string IdText(const GedcomIndividual& person) {
    std::string xref = person.xref;
    if (xref.size() >= 2) xref = xref.substr(1, xref.size() - 2);
    // Here the xrefs are only record numbers, so the identifier can come from REFN alone. Clearing
    // xref also keeps the loss message below from being logged.
    if (records_.exported_rins) xref.clear();
    if (!xref.empty() && xref.size() <= kIdTextWidth) return xref;
    const std::string refn = ToCp437Text(Trimmed(person.refn.text)).text;
    if (!refn.empty() && refn.size() <= kIdTextWidth) return refn;
    if (!xref.empty()) {
      log_.Add(person.line, ImportLoss::IdentifierLost,
               refn.empty() ? fmt::format("{} is longer than 10 characters", person.xref)
                            : fmt::format("{} and its REFN \"{}\" are longer than 10 characters",
                                          person.xref, person.refn.text));
    }
    return {};
  }

  PersonPlan MapPerson(const GedcomIndividual& person) {
    PersonPlan plan;
    NameParts name = SplitGedcomName(person.name.text);
    // The pieces say where the given names end and the surname starts where the value cannot:
    // a "/" in a given name would open the surname.
    if (person.given_names.line != 0) {
      name.given = NameWords(person.given_names.text);
      // The suffix then follows the last "/" of the value, the surname's closing one.
      const std::string& value = person.name.text;
      const size_t last = value.rfind('/');
      if (std::count(value.begin(), value.end(), '/') >= 2) {
        name.suffix = Trimmed(std::string_view(value).substr(last + 1));
      }
    }
    if (person.surname.line != 0) {
      const std::string prefix(Trimmed(person.surname_prefix.text));
      const std::string surname(Trimmed(person.surname.text));
      name.surname = prefix.empty() || surname.empty() ? prefix + surname : prefix + " " + surname;
    }
    // "Dr. Thorvald /Halvorsen/" with NPFX Dr.: the prefix is the title, not a given name.
    const NameParts prefix = SplitGedcomName(person.name_prefix.text);
    if (!prefix.given.empty() && name.given.size() >= prefix.given.size() &&
        std::equal(prefix.given.begin(), prefix.given.end(), name.given.begin())) {
      name.given.erase(name.given.begin(),
                       name.given.begin() + static_cast<std::ptrdiff_t>(prefix.given.size()));
    }
    const int32_t line = person.name.line;
    plan.surname = Stored(name.surname, kNameWidth, line, "surname");
    std::string* given[] = {&plan.given1, &plan.given2, &plan.given3};
    std::string third;
    for (size_t g = 0; g < name.given.size(); ++g) {
      if (g < 2) {
        *given[g] = Stored(name.given[g], kNameWidth, line, "given name");
      } else {
        third += (third.empty() ? "" : " ") + name.given[g];
      }
    }
    plan.given3 = Stored(third, kNameWidth, line, "given names");
    plan.title = Title(person, name);
    plan.sex = Sex(person.sex);
    plan.birth = Event(person.birth);
    plan.christening = Event(person.christening.line != 0 ? person.christening : person.baptism);
    if (person.christening.line != 0 && person.baptism.line != 0) {
      log_.Add(person.baptism.line, ImportLoss::DataNotHeld, "BAPM beside a CHR", "BAPM");
    }
    plan.death = Event(person.death);
    plan.burial = Event(person.burial);
    plan.id_text = IdText(person);
    if (person.deleted) plan.sex = 'D';
    return plan;
  }

  // Only 'M' belongs in the husband slot. Everything else, including '?', a blank and 'D', fits
  // the wife slot, so exactly one slot fits any person.
  bool Fits(int32_t rin, bool husband_slot) const {
    return (plan_.individuals[rin - 1].sex == 'M') == husband_slot;
  }

  // HUSB goes to the Husband slot and WIFE to the Wife slot, unless swapping them lets more of
  // the two be walked by the readers' rule: a man through the husband's side of his marriages,
  // anyone else through the wife's side. A spouse who still does not fit is left out of their own
  // chain of marriages, which would otherwise show them as their own spouse.
  void PlaceSpouses() {
    for (size_t m = 1; m <= records_.families.size(); ++m) {
      const GedcomFamily& family = records_.families[m - 1];
      MarriagePlan marriage;
      marriage.husband = Resolve(family.husband, person_of_xref_);
      marriage.wife = Resolve(family.wife, person_of_xref_);
      // One person in both slots would give that record two places in the same marriage, so the
      // wife slot is emptied.
      if (marriage.husband != 0 && marriage.husband == marriage.wife) {
        log_.Add(family.wife.line, ImportLoss::SpouseOutOfChain,
                 fmt::format("{} is both husband and wife of {}; kept as the husband",
                             Who(marriage.husband), WhichFamily(static_cast<int32_t>(m))));
        marriage.wife = 0;
      }
      // Counts how many of the two fit, from 0 to 2; an empty slot adds nothing.
      auto fitting = [this](int32_t husband, int32_t wife) {
        return (husband != 0 && Fits(husband, true)) + (wife != 0 && Fits(wife, false));
      };
      // A woman as HUSB with a man as WIFE scores 0 as written and 2 swapped, so they swap. Two
      // men score 1 either way, and a tie keeps the file's order. A man alone under WIFE scores 0
      // against 1 and moves to the husband slot.
      if (fitting(marriage.wife, marriage.husband) > fitting(marriage.husband, marriage.wife)) {
        std::swap(marriage.husband, marriage.wife);
      }
      for (auto [rin, husband_slot] : {std::pair{marriage.husband, true},
                                       std::pair{marriage.wife, false}}) {
        if (rin == 0 || Fits(rin, husband_slot)) continue;
        log_.Add(family.line, ImportLoss::SpouseOutOfChain,
                 fmt::format("{} ({}) is in the {} place of {}; the marriage is left out of "
                             "their own marriages",
                             Who(rin), DescribeSex(plan_.individuals[rin - 1].sex),
                             husband_slot ? "husband's" : "wife's",
                             WhichFamily(static_cast<int32_t>(m))));
      }
      // Pushed for every family, even one without spouses, so that marriage m stays at index m -
      // 1.
      plan_.marriages.push_back(std::move(marriage));
    }
  }

  static const char* DescribeSex(char sex) {
    if (sex == 'M') return "a man, as is the other spouse";
    if (sex == 'F') return "a woman, as is the other spouse";
    return "of unknown sex";
  }

  // A birth family by its FAMC: a PEDI of "birth" or none. An adoptive or foster family comes
  // first in many files; the database has one family of parents, and the report calls them
  // parents by blood.
  static bool IsBirthLink(const GedcomChildLink& link) {
    const std::string pedigree = ToCapitals(Trimmed(link.pedigree));
    return pedigree.empty() || pedigree == "BIRTH";
  }

  bool IsPartnerIn(int32_t rin, int32_t m) const {
    const MarriagePlan& marriage = plan_.marriages[m - 1];
    return marriage.husband == rin || marriage.wife == rin;
  }

  void LeaveOutOwnParents(int32_t line, int32_t rin, int32_t m) {
    log_.Add(line, ImportLoss::OwnAncestor,
             fmt::format("{} is a spouse in {}, so would be their own parent; the link is left out",
                         Who(rin), WhichFamily(m)));
  }

  // The family a person is a child of: the first FAMC of a birth family, else the first FAMC
  // that names a family, else the first family whose CHIL lists the person. A family in which
  // the person is a spouse is never their parents'.
  void ChooseParents() {
    const size_t people = records_.individuals.size();
    parents_.assign(people + 1, 0);
    parents_line_.assign(people + 1, 0);
    std::vector<bool> own_parents_said(people + 1, false);
    // Every (family, child) pair some CHIL names, so that a FAMC is checked against it at once.
    std::unordered_set<uint64_t> listed;
    for (size_t m = 1; m <= records_.families.size(); ++m) {
      for (const GedcomValue& chil : records_.families[m - 1].children) {
        auto found = person_of_xref_.find(chil.text);
        if (found != person_of_xref_.end()) listed.insert(uint64_t{m} << 32 | found->second);
      }
    }
    for (size_t rin = 1; rin <= people; ++rin) {
      const auto person = static_cast<int32_t>(rin);
      const std::vector<GedcomChildLink>& links = records_.individuals[rin - 1].child_families;
      std::vector<int32_t> families;
      size_t chosen = links.size();
      for (size_t k = 0; k < links.size(); ++k) {
        int32_t m = Resolve(links[k].family, family_of_xref_);
        if (m != 0 && IsPartnerIn(person, m)) {
          LeaveOutOwnParents(links[k].family.line, person, m);
          own_parents_said[rin] = true;
          m = 0;
        }
        families.push_back(m);
        const bool better = chosen == links.size() || (!IsBirthLink(links[chosen]) &&
                                                        IsBirthLink(links[k]));
        if (m != 0 && better) chosen = k;
      }
      if (chosen == links.size()) continue;
      const int32_t parents = families[chosen];
      parents_[rin] = parents;
      parents_line_[rin] = links[chosen].family.line;
      for (size_t k = 0; k < links.size(); ++k) {
        const int32_t m = families[k];
        if (m == 0 || m == parents || listed.contains(uint64_t(m) << 32 | rin)) continue;
        const bool passed_over = IsBirthLink(links[chosen]) && !IsBirthLink(links[k]);
        log_.Add(links[k].family.line, ImportLoss::SecondFamily,
                 passed_over
                     ? fmt::format("{} is a child of {} by birth; {} (PEDI {}) is left out",
                                   Who(person), WhichFamily(parents), WhichFamily(m),
                                   Trimmed(links[k].pedigree))
                     : fmt::format("{} is a child of {} already; {} is left out", Who(person),
                                   WhichFamily(parents), WhichFamily(m)));
      }
    }
    listed_children_.resize(records_.families.size() + 1);
    for (size_t m = 1; m <= records_.families.size(); ++m) {
      const auto family = static_cast<int32_t>(m);
      for (const GedcomValue& chil : records_.families[m - 1].children) {
        const int32_t child = Resolve(chil, person_of_xref_);
        if (child == 0) continue;
        if (IsPartnerIn(child, family)) {
          if (!own_parents_said[child]) LeaveOutOwnParents(chil.line, child, family);
          own_parents_said[child] = true;
          continue;
        }
        listed_children_[m].push_back({child, chil.line});
        if (parents_[child] == 0) {
          parents_[child] = family;
          parents_line_[child] = chil.line;
          if (!records_.individuals[child - 1].child_families.empty()) continue;
          log_.Add(chil.line, ImportLoss::OneSidedLink,
                   fmt::format("{} lists {} as a child, who has no FAMC for it",
                               WhichFamily(family), Who(child)));
        }
      }
    }
  }

  // Walks every line of ancestors depth first, without recursion (a file may hold a line of
  // thousands of generations); a parent met again on the way up closes a loop, which is broken
  // at the child's link to its parents.
  void BreakAncestorLoops() {
    const size_t people = records_.individuals.size();
    // kOnPath marks a person on the current path, which is how a loop is recognised. kDone marks
    // one whose ancestors are all checked, so nobody is walked twice and the work grows with the
    // number of people.
    enum : uint8_t { kUnseen, kOnPath, kDone };
    std::vector<uint8_t> state(people + 1, kUnseen);
    struct Step {
      int32_t rin;
      int parent;  // 0 the husband's side, 1 the wife's, 2 both done
    };
    std::vector<Step> path;
    for (size_t start = 1; start <= people; ++start) {
      if (state[start] != kUnseen) continue;
      path.push_back({static_cast<int32_t>(start), 0});
      state[start] = kOnPath;
      while (!path.empty()) {
        Step& step = path.back();
        // Read afresh on each turn: once the link is cut below, this gives 0 and the person is
        // finished on the next pass.
        const int32_t m = parents_[step.rin];
        if (m == 0 || step.parent == 2) {
          state[step.rin] = kDone;
          path.pop_back();
          continue;
        }
        const MarriagePlan& marriage = plan_.marriages[m - 1];
        // The side is advanced before the parent is looked at, so returning to this step goes on
        // with the other side: first the husband, then the wife, then 2 ends it.
        const int32_t parent = step.parent++ == 0 ? marriage.husband : marriage.wife;
        if (parent == 0 || state[parent] == kDone) continue;
        // Suppose A is a child of B, and B a child of A. Starting at A the path is A, B, and B's
        // parent A is still on it, so B loses its parents and A stays B's child. Someone listed as
        // a child of their own marriage is caught the same way.
        if (state[parent] == kOnPath) {
          log_.Add(parents_line_[step.rin], ImportLoss::OwnAncestor,
                   fmt::format("{} would be their own ancestor through {}; their link to {} is "
                               "left out",
                               Who(step.rin), Who(parent), WhichFamily(m)));
          parents_[step.rin] = 0;
          continue;
        }
        state[parent] = kOnPath;
        // Growing the path may move its elements, so step must not be used after this.
        path.push_back({parent, 0});
      }
    }
  }

  // A family's children in its CHIL order, then the children who name it by FAMC alone; one who
  // is a child of another family is left out, since a record has one NextSibling.
  void LinkChildren() {
    std::vector<std::vector<int32_t>> children(records_.families.size() + 1);
    // Guards against a CHIL repeated within a family, which would put the child in the list twice,
    // and tells the second loop whom to skip.
    std::vector<bool> linked(records_.individuals.size() + 1, false);
    for (size_t m = 1; m <= records_.families.size(); ++m) {
      for (auto [child, line] : listed_children_[m]) {
        if (parents_[child] == static_cast<int32_t>(m)) {
          if (!linked[child]) children[m].push_back(child);
          linked[child] = true;
        } else if (parents_[child] != 0) {
          // Reached only when another family holds the child. A child whose link was cut has
          // parent 0 and was logged when the loop was broken.
          log_.Add(line, ImportLoss::SecondFamily,
                   fmt::format("{} is a child of {} already; left out of {}", Who(child),
                               WhichFamily(parents_[child]), WhichFamily(static_cast<int32_t>(m))));
        }
      }
    }
    for (size_t rin = 1; rin <= records_.individuals.size(); ++rin) {
      const int32_t m = parents_[rin];
      // What remains are persons whose family was taken from FAMC and does not list them. They
      // follow the listed children in RIN order.
      if (m == 0 || linked[rin]) continue;
      children[m].push_back(static_cast<int32_t>(rin));
      log_.Add(parents_line_[rin], ImportLoss::OneSidedLink,
               fmt::format("{} names {} by FAMC, which does not list them as a child", Who(rin),
                           WhichFamily(m)));
    }
    for (size_t m = 1; m <= records_.families.size(); ++m) {
      plan_.marriages[m - 1].children = std::move(children[m]);
    }
  }

  // Each person's marriages in the order of their FAMS lines, then the families that name them
  // as a spouse without a FAMS for it.
  void LinkOwnMarriages() {
    const size_t people = records_.individuals.size();
    // For each person, the marriages whose slot they fit, in rising marriage number. PlaceSpouses
    // ruled out one person in both slots, so a marriage appears at most once per person.
    std::vector<std::vector<int32_t>> spouse_of(people + 1);
    for (size_t m = 1; m <= plan_.marriages.size(); ++m) {
      const MarriagePlan& marriage = plan_.marriages[m - 1];
      if (marriage.husband != 0 && Fits(marriage.husband, true)) {
        spouse_of[marriage.husband].push_back(static_cast<int32_t>(m));
      }
      if (marriage.wife != 0 && Fits(marriage.wife, false)) {
        spouse_of[marriage.wife].push_back(static_cast<int32_t>(m));
      }
    }
    // in_chain_of[m] is the last person whose chain took marriage m: a file may repeat a FAMS
    // thousands of times, and each is checked at once.
    std::vector<int32_t> in_chain_of(plan_.marriages.size() + 1, 0);
    plan_.own_marriages.resize(people);
    for (size_t rin = 1; rin <= people; ++rin) {
      const auto person = static_cast<int32_t>(rin);
      std::vector<int32_t>& chain = plan_.own_marriages[rin - 1];
      for (const GedcomValue& fams : records_.individuals[rin - 1].spouse_families) {
        const int32_t m = Resolve(fams, family_of_xref_);
        if (m == 0 || in_chain_of[m] == person) continue;
        const MarriagePlan& marriage = plan_.marriages[m - 1];
        // A spouse in a slot that does not fit matches neither this test nor the next, so the FAMS
        // is passed over without a log entry; PlaceSpouses has already logged it.
        if ((marriage.husband == person && Fits(person, true)) ||
            (marriage.wife == person && Fits(person, false))) {
          chain.push_back(m);
          in_chain_of[m] = person;
        } else if (marriage.husband != person && marriage.wife != person) {
          log_.Add(fams.line, ImportLoss::OneSidedLink,
                   fmt::format("{} names {} by FAMS, which does not name them as a spouse",
                               Who(person), WhichFamily(m)));
        }
      }
      // With FAMS lines for 5 and 2 and a further family 3 that names the person, the chain
      // becomes 5, 2, 3. Only the marriages added here are logged as one-sided.
      for (int32_t m : spouse_of[rin]) {
        if (in_chain_of[m] == person) continue;
        chain.push_back(m);
        in_chain_of[m] = person;
        log_.Add(records_.families[m - 1].line, ImportLoss::OneSidedLink,
                 fmt::format("{} names {} as a spouse, who has no FAMS for it", WhichFamily(m),
                             Who(person)));
      }
    }
  }

  const GedcomRecords& records_;
  ImportLog& log_;
  PafDatabasePlan plan_;
  std::unordered_map<std::string, std::string, KeyedTextHash> first_spelling_;  // by the text in capitals
  XrefTable person_of_xref_;
  XrefTable family_of_xref_;
  std::vector<int32_t> parents_;       // by RIN: the marriage the person is a child of
  std::vector<int32_t> parents_line_;  // the line that made it so
  std::vector<std::vector<std::pair<int32_t, int32_t>>> listed_children_;  // by CHIL: RIN, line
};

}  // namespace

// A new Mapper for each call, so no index or link carries over from one file to another.
PafDatabasePlan MapGedcomRecords(const GedcomRecords& records, ImportLog& log) {
  return Mapper(records, log).Map();
}

}  // namespace kr
