#include "tree/tree_export.h"

#include "gedcom/exported_rins.h"
#include "gedcom/gedcom_writer.h"
#include "platform/text_hash.h"

#include <string_view>
#include <unordered_map>

namespace kr {
namespace {

// Pointers of a tree name INDI and FAM records only, so a person or family of the same xref
// is no clash.
constexpr std::string_view kSubmitterXref = "@SUBMITTER@";

const char* PedigreeName(WrittenPedigree pedigree) {
  switch (pedigree) {
    case WrittenPedigree::Birth: return "birth";
    case WrittenPedigree::Adopted: return "adopted";
    case WrittenPedigree::Foster: return "foster";
    case WrittenPedigree::Sealing: return "sealing";
    case WrittenPedigree::Step: return "step";
    default: return "";
  }
}

class TreeWriter {
 public:
  explicit TreeWriter(const GedcomTree& tree) : tree_(tree) {
    for (int32_t f = 0; f < tree.FamilyCount(); ++f) {
      first_family_.try_emplace(tree.Text(tree.Family(f).xref), f);
    }
  }

  TreeExport Run() {
    TreeExport result;
    WriteHeader();
    for (int32_t p = 0; p < tree_.PersonCount(); ++p) {
      if (tree_.Person(p).absent) continue;
      WritePerson(p);
      ++result.individuals;
    }
    for (int32_t f = 0; f < tree_.FamilyCount(); ++f) WriteFamily(f);
    lines_.Record({}, "TRLR");
    result.families = tree_.FamilyCount();
    result.text = lines_.Take();
    return result;
  }

 private:
  void WriteHeader() {
    lines_.Record({}, "HEAD");
    // Xrefs that are RINs stay RINs when the file is read again.
    lines_.Text(1, "SOUR", tree_.Tables().rins_from_xrefs ? kExportSource : kTreeExportSource);
    lines_.Text(2, "NAME", "Kindrex");
    lines_.Text(1, "GEDC", "");
    lines_.Text(2, "VERS", "5.5.1");
    lines_.Text(2, "FORM", "LINEAGE-LINKED");
    lines_.Text(1, "CHAR", "UTF-8");
    lines_.Pointer(1, "SUBM", kSubmitterXref);
    // Who made the file the tree does not say; the record is there because a reader that
    // checks the standard refuses a file without one.
    lines_.Record(kSubmitterXref, "SUBM");
    lines_.Text(1, "NAME", "Unknown");
  }

  // A pointer can name only the first record of its xref: links to another record of the same
  // xref are written from its own side alone, which the reading holds both ways again.
  bool PersonReachable(int32_t person) const {
    if (!tree_.IsPerson(person)) return false;
    const std::string_view xref = tree_.Text(tree_.Person(person).xref);
    return !xref.empty() && tree_.FindPerson(xref) == person;
  }
  bool FamilyReachable(int32_t family) const {
    if (!tree_.IsFamily(family)) return false;
    const std::string_view xref = tree_.Text(tree_.Family(family).xref);
    const auto found = first_family_.find(xref);
    return !xref.empty() && found != first_family_.end() && found->second == family;
  }
  std::string_view PersonXref(int32_t person) const { return tree_.Text(tree_.Person(person).xref); }
  std::string_view FamilyXref(int32_t family) const { return tree_.Text(tree_.Family(family).xref); }

  void WriteName(const TreePerson& person) {
    const std::string_view given = tree_.Text(person.given);
    const std::string_view surname = tree_.Text(person.surname);
    const std::string_view suffix = tree_.Text(person.name_suffix);
    const bool any = !given.empty() || !surname.empty() || !suffix.empty() ||
                     !person.name_prefix.Empty() || !person.surname_prefix.Empty();
    if (!any) return;
    // A slash of a part would split the NAME elsewhere when it is read: such parts go in
    // lines of their own.
    const bool apart = given.find('/') != std::string_view::npos ||
                       surname.find('/') != std::string_view::npos;
    if (apart) {
      lines_.Text(1, "NAME", "");
      if (!given.empty()) lines_.Text(2, "GIVN", given);
      if (!surname.empty()) lines_.Text(2, "SURN", surname);
      if (!suffix.empty()) lines_.Text(2, "NSFX", suffix);
    } else {
      std::string value(given);
      if (!surname.empty() || !suffix.empty()) {
        if (!value.empty()) value += ' ';
        value += '/';
        value += surname;
        value += '/';
        if (!suffix.empty()) {
          value += ' ';
          value += suffix;
        }
      }
      lines_.Text(1, "NAME", value);
    }
    if (!person.name_prefix.Empty()) lines_.Text(2, "NPFX", tree_.Text(person.name_prefix));
    if (!person.surname_prefix.Empty()) lines_.Text(2, "SPFX", tree_.Text(person.surname_prefix));
  }

  // An event known to have happened, with neither date nor place, says so by "Y".
  void WriteEvent(std::string_view tag, const TreeEvent& event) {
    if (!event.present) return;
    const bool empty = event.date.text.Empty() && event.place.Empty();
    lines_.Text(1, tag, empty ? "Y" : "");
    if (!event.date.text.Empty()) lines_.Date(2, tree_.Text(event.date.text));
    if (!event.place.Empty()) lines_.Text(2, "PLAC", tree_.Text(event.place));
  }

  void WritePerson(int32_t p) {
    const TreePerson& person = tree_.Person(p);
    lines_.Record(PersonXref(p), "INDI");
    WriteName(person);
    if (!person.title.Empty()) lines_.Text(1, "TITL", tree_.Text(person.title));
    if (person.sex != ' ') lines_.Text(1, "SEX", std::string_view(&person.sex, 1));
    if (!person.refn.Empty()) lines_.Text(1, "REFN", tree_.Text(person.refn));
    static constexpr std::string_view kTags[] = {"BIRT", "CHR", "DEAT", "BURI"};
    for (int e = 0; e < kTreeEventKinds; ++e) {
      WriteEvent(kTags[e], person.events[e]);
    }
    for (const int32_t family : tree_.PartnerFamilies(p)) {
      if (FamilyReachable(family)) lines_.Pointer(1, "FAMS", FamilyXref(family));
    }
    for (const ChildLink& link : tree_.ChildFamilies(p)) {
      if (!FamilyReachable(link.family)) continue;
      lines_.Pointer(1, "FAMC", FamilyXref(link.family));
      if (link.pedigree == WrittenPedigree::Other) {
        lines_.Text(2, "PEDI", tree_.Text(link.pedigree_text));
      } else if (link.pedigree != WrittenPedigree::None) {
        lines_.Text(2, "PEDI", PedigreeName(link.pedigree));
      }
    }
  }

  void WriteFamily(int32_t f) {
    const TreeFamily& family = tree_.Family(f);
    lines_.Record(FamilyXref(f), "FAM");
    if (PersonReachable(family.husband)) lines_.Pointer(1, "HUSB", PersonXref(family.husband));
    if (PersonReachable(family.wife)) lines_.Pointer(1, "WIFE", PersonXref(family.wife));
    if (!family.refn.Empty()) lines_.Text(1, "REFN", tree_.Text(family.refn));
    WriteEvent("MARR", family.marriage);
    for (const int32_t child : tree_.Children(f)) {
      if (PersonReachable(child)) lines_.Pointer(1, "CHIL", PersonXref(child));
    }
  }

  const GedcomTree& tree_;
  std::unordered_map<std::string_view, int32_t, KeyedTextHash> first_family_;
  GedcomWriter lines_;
};

}  // namespace

TreeExport ExportGedcomTree(const GedcomTree& tree) { return TreeWriter(tree).Run(); }

}  // namespace kr
