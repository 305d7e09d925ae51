/*
 * Walks the family records in memory from one individual and gives the report as typed lines, then
 * renders those lines as the bytes expected in the report file and on the printer. The walk goes
 * down through the descendants first, then up through the ancestors, and at the generations above
 * goes down again through the families of the parents' other children. Steps hand sets of RINs to
 * one another under names in a map. Shared marks let a person be taken once, so the order of the
 * steps decides under which relation someone is listed. Index lines gather apart and are sorted in
 * at the end.
 */
#include "relations/reference_walk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

namespace kr::test {
namespace {

// --- Words ----------------------------------------------------------------------------------

std::array<std::string, 81> MakeGenerationWords() {
  // Entries 0, 1 and 52 to 80 stay empty. Entry 1 has to be empty because the first generation's
  // titles are plain: G(1) + "Children" is "Children", while G(2) + "Children" is "GrandChildren".
  std::array<std::string, 81> g;
  const char* literal[] = {"Grand",
                           "Great Grand",
                           "Second Great Grand",
                           "Third Great Grand",
                           "Fourth Great Grand",
                           "Fifth Great Grand",
                           "Sixth Great Grand",
                           "Seventh Great Grand",
                           "Eighth Great Grand",
                           "Ninth Great Grand",
                           "Tenth Great Grand",
                           "Eleventh Great Grand",
                           "Twelvth Great Grand",
                           "Thirteenth Great Grand",
                           "Fourteenth Great Grand",
                           "Fifteenth Great Grand",
                           "Sixteenth Great Grand",
                           "Seventeenth Great Grand",
                           "Eighteenth Great Grand",
                           "Ninteenth Great Grand",
                           "Twentieth Great Grand",
                           "Twenty-First Great Grand"};
  // Fills entries 2 to 23, so from entry 4 on the ordinal is two less than the index: g[4] is
  // "Second Great Grand".
  for (int i = 0; i < 22; ++i) g[2 + i] = literal[i];
  // Prefixes "Second" to "Ninth" with the tens: g[4] gives g[24] "Twenty-Second Great Grand",
  // g[34] and g[44].
  for (int i = 4; i <= 11; ++i) {
    g[i + 20] = "Twenty-" + g[i];
    g[i + 30] = "Thirty-" + g[i];
    g[i + 40] = "Forty-" + g[i];
  }
  // These four cannot be composed by the loop: g[3] is "Great Grand" without a "First" to prefix,
  // and the tens are words of their own.
  g[32] = "Thirtith Great Grand";
  g[33] = "Thirty-First Great Grand";
  g[42] = "Fortith Great Grand";
  g[43] = "Forty-First Great Grand";
  return g;
}

// Entry n is the ordinal of n for 1 to 80; entry 0 stays empty.
std::array<std::string, 81> MakeOrdinalWords() {
  std::array<std::string, 81> o;
  const char* first[] = {"First",     "Second",      "Third",      "Fourth",     "Fifth",
                         "Sixth",     "Seventh",     "Eighth",     "Ninth",      "Tenth",
                         "Eleventh",  "Twelvth",     "Thirteenth", "Fourteenth", "Fifteenth",
                         "Sixteenth", "Seventeenth", "Eighteenth", "Ninteenth",  "Twentieth"};
  for (int n = 1; n <= 20; ++n) o[n] = first[n - 1];
  const char* tens[] = {"Thirtieth", "Fortieth", "Fiftieth", "Sixtieth", "Seventieth", "Eightieth"};
  for (int t = 0; t < 6; ++t) o[30 + 10 * t] = tens[t];
  const char* prefixes[] = {"Twenty-", "Thirty-", "Forty-", "Fifty-", "Sixty-", "Seventy-"};
  // Builds on o[1] to o[9] filled above: with n = 3 and t = 1, o[33] becomes "Thirty-Third".
  for (int n = 1; n <= 9; ++n) {
    for (int t = 0; t < 6; ++t) o[20 + 10 * t + n] = prefixes[t] + o[n];
  }
  return o;
}

// The table is built on the first call and kept. A number outside 0 to 80 throws, so a walk that
// runs too deep fails loudly instead of reading past the array.
const std::string& G(int32_t n) {
  static const std::array<std::string, 81> table = MakeGenerationWords();
  if (n < 0 || n > 80) throw std::out_of_range("generation past the reference's table");
  return table[n];
}

const std::string& O(int32_t n) {
  static const std::array<std::string, 81> table = MakeOrdinalWords();
  if (n < 0 || n > 80) throw std::out_of_range("ordinal past the reference's table");
  return table[n];
}

// The code prefix that goes with G(n): nothing, "g", "gg", then a count. P(4) is "2gg", so a son
// four generations down is "2ggs".
std::string P(int32_t n) {
  if (n == 1) return "";
  if (n == 2) return "g";
  if (n == 3) return "gg";
  return std::to_string(n - 2) + "gg";
}

// Takes off leading blanks, which arise where the generation word is empty: G(1) + " Aunts and
// Uncles" would otherwise start with one and be centred differently.
std::string Trim(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  return text.substr(at);
}

// The removal phrase: "Once", "Twice", then the count in words with " Times".
std::string R(int32_t x) {
  if (x == 1) return "Once";
  if (x == 2) return "Twice";
  const char* units[] = {"",        "one",     "two",       "three",    "four",
                         "five",    "six",     "seven",     "eight",    "nine",
                         "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                         "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  const char* tens[] = {"",      "",      "twenty",  "thirty", "forty",
                        "fifty", "sixty", "seventy", "eighty", "ninety"};
  if (x >= 100) throw std::out_of_range("removal past the reference's words");
  std::string words;
  if (x < 20) {
    words = units[x];
  } else {
    // 21 gives "twenty-one"; 30 gives "thirty" without a hyphen.
    words = tens[x / 10];
    if (x % 10 != 0) words += std::string("-") + units[x % 10];
  }
  // Raises the first letter alone, giving "Twenty-one Times". The words are not empty here, since
  // Level asks for removals of 1 or more.
  words[0] = static_cast<char>(words[0] - 'a' + 'A');
  return words + " Times";
}

// The title of a section, with the codes that its men and women get in the index.
struct Words {
  std::string title, male, female;
};

// --- Names and years ------------------------------------------------------------------------

struct Database {
  // Held by reference, so the records must outlive the walk.
  const PafRecords& records;
  int32_t individual_count;
  int32_t marriage_count;

  // A link of 0 or one outside the table counts as no link. That ends the chains and passes over
  // absent spouses.
  bool Rin(int32_t r) const { return r >= 1 && r <= individual_count; }
  bool Marriage(int32_t m) const { return m >= 1 && m <= marriage_count; }

  std::string Name(int32_t number) const {
    // Number 0 means no name and is not looked up; at() throws for a number the table does not
    // hold.
    if (number == 0) return "";
    std::string text = records.names.at(number).Text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

std::string Upper(std::string text) {
  for (char& c : text) {
    // Changes a to z only; bytes above 127 stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

std::string DropTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Puts the name together from the back, giving for example "John Paul SMITH". A missing first
// given name is shown as underscores even when a second one is present.
std::string Display(const Database& db, const IndividualRecord& r) {
  std::string name = Upper(db.Name(r.Surname));
  if (!db.Name(r.Given3).empty()) name = db.Name(r.Given3) + " " + name;
  if (!db.Name(r.Given2).empty()) name = db.Name(r.Given2) + " " + name;
  if (!db.Name(r.Given1).empty()) {
    name = db.Name(r.Given1) + " " + name;
  } else {
    name = "________________ " + name;
  }
  if (r.Title != 0) name += " " + db.Name(r.Title);
  // Without a surname the text would end in the blank that followed the last given name.
  return DropTrailingBlanks(name);
}

// Surname first, as in "SMITH, John Paul". The comma stays when there is no first given name:
// "SMITH,".
std::string Indexed(const Database& db, const IndividualRecord& r) {
  std::string name = Upper(db.Name(r.Surname));
  name += db.Name(r.Given1).empty() ? "," : ", " + db.Name(r.Given1);
  if (!db.Name(r.Given2).empty()) name += " " + db.Name(r.Given2);
  if (!db.Name(r.Given3).empty()) name += " " + db.Name(r.Given3);
  if (r.Title != 0) name += " " + db.Name(r.Title);
  return DropTrailingBlanks(name);
}

// The first twelve of the sixteen bits of bytes 1 and 2.
std::string Year(const DateField& date) {
  // Bytes 118 and 192 give the bits 0111 0110 1100 0000; the first twelve make 118 * 16 + 12 =
  // 1900, and the last four are ignored. A year of 0 comes back as empty text.
  std::string bits;
  for (int b = 0; b < 2; ++b) {
    int value = date[b];
    for (int weight = 128; weight >= 1; weight /= 2) {
      if (value >= weight) {
        bits += '1';
        value -= weight;
      } else {
        bits += '0';
      }
    }
  }
  int year = 0;
  for (int i = 0; i < 12; ++i) year = year * 2 + (bits[i] - '0');
  return year == 0 ? "" : std::to_string(year);
}

std::string Years(const IndividualRecord& r) {
  const std::string birth = Year(r.BirthDate), christening = Year(r.ChristeningDate);
  const std::string death = Year(r.DeathDate), burial = Year(r.BurialDate);
  if (birth.empty() && christening.empty() && death.empty() && burial.empty()) return "";
  // Christening stands in for a missing birth and burial for a missing death. The hyphen belongs
  // to the first year: " (1850-1900)", " (1850-)", but " (1900)" when only the death is known.
  std::string text = " (";
  if (!birth.empty()) {
    text += birth + "-";
  } else if (!christening.empty()) {
    text += christening + "-";
  }
  if (!death.empty()) {
    text += death;
  } else if (!burial.empty()) {
    text += burial;
  }
  return text + ")";
}

// Pads on the left only and rounds down: a title of 21 characters gets 29 blanks.
std::string Centred(const std::string& text) {
  if (text.size() >= 80) return text;
  return std::string((80 - text.size()) / 2, ' ') + text;
}

// Right-aligned in six places; a longer number is kept whole.
std::string RinField(int32_t rin) {
  std::string digits = std::to_string(rin);
  return std::string(digits.size() < 6 ? 6 - digits.size() : 0, ' ') + digits;
}

// --- The walk -------------------------------------------------------------------------------

using Set = std::vector<int32_t>;

struct Walk {
  Database db;
  // One mark per RIN, set when the person is taken and not cleared during the walk. It keeps a
  // person out of later sections, and it makes the generation loops end, because the supply of
  // unmarked people runs out.
  std::vector<int> seen;
  // The sets passed between steps. Storing under a name replaces the old set, and at() throws when
  // a step asks for a name that was not made or was erased.
  std::map<std::string, Set> files;
  // People listed so far, the starting individual included. The loops compare it before and after
  // a section to see whether a generation brought anyone new.
  int32_t total = 0;
  std::vector<std::string> index;
  ReferenceReport report;

  const IndividualRecord& Person(int32_t rin) const { return db.records.individuals.at(rin); }
  const MarriageRecord& Marr(int32_t m) const { return db.records.marriages.at(m); }

  // The caller must have checked that rin is valid, since it indexes seen directly. The order of
  // taking becomes the order of listing.
  void Take(int32_t rin, Set& out) {
    if (seen[rin] != 0) return;
    out.push_back(rin);
    seen[rin] = 1;
  }

  void Children(const MarriageRecord& marriage, Set& out) {
    std::set<int32_t> passed;
    // People already marked do not end the chain: Take skips them and their NextSibling is still
    // followed. A repeated link makes insert fail, which stops a ring.
    for (int32_t c = marriage.FirstChild; db.Rin(c) && passed.insert(c).second;
         c = Person(c).NextSibling) {
      Take(c, out);
    }
  }

  // Spouses of every marriage of each individual; children too when children_out is given.
  void OwnMarriages(const Set& input, Set& spouses_out, Set* children_out) {
    for (int32_t r : input) {
      // Sex 'M' follows the husband's links; any other value follows the wife's.
      const bool man = Person(r).Sex == 'M';
      std::set<int32_t> passed;
      for (int32_t m = Person(r).FirstMarriage; db.Marriage(m) && passed.insert(m).second;) {
        const MarriageRecord& marriage = Marr(m);
        const int32_t spouse = man ? marriage.Wife : marriage.Husband;
        if (db.Rin(spouse)) Take(spouse, spouses_out);
        m = man ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage;
        if (children_out) Children(marriage, *children_out);
      }
    }
  }

  // Collects spouses and children in one pass, leaving out those already taken. Both names are
  // stored even when the sets are empty, so later steps can read them.
  void ExpandFamilies(const std::string& in, const std::string& spouses,
                      const std::string& children) {
    const Set input = files.at(in);
    Set spouses_out, children_out;
    OwnMarriages(input, spouses_out, &children_out);
    files[spouses] = spouses_out;
    files[children] = children_out;
  }

  // Leaves the children unmarked, so that a later ExpandFamilies over the same set can still take
  // them. The cousins depend on this, as the spouses of their parents are listed first.
  void ExpandSpouses(const std::string& in, const std::string& spouses) {
    const Set input = files.at(in);
    Set spouses_out;
    OwnMarriages(input, spouses_out, nullptr);
    files[spouses] = spouses_out;
  }

  void LaterMarriages(int32_t parents, int32_t m, bool husband_side, Set& step, Set& half) {
    // The parents' own marriage counts as passed, so a chain that leads back to it ends there.
    std::set<int32_t> passed = {parents};
    while (db.Marriage(m) && passed.insert(m).second) {
      const MarriageRecord& marriage = Marr(m);
      const int32_t spouse = husband_side ? marriage.Wife : marriage.Husband;
      if (db.Rin(spouse)) Take(spouse, step);
      m = husband_side ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage;
      Children(marriage, half);
    }
  }

  // Turns the people in CHILDREN into four sets: PARENTS, SPOUSE for the step-parents, HALF for
  // the half-siblings and AUNTS for the full siblings.
  void ExpandParents() {
    const Set input = files.at("CHILDREN");
    Set parents, step, half, full;
    for (int32_t r : input) {
      const int32_t p = Person(r).ParentsMarriage;
      if (!db.Marriage(p)) continue;
      const MarriageRecord& marriage = Marr(p);
      // Zero is no marriage, so LaterMarriages does nothing on the side of a missing parent.
      int32_t father_next = 0, mother_next = 0;
      if (db.Rin(marriage.Husband)) {
        Take(marriage.Husband, parents);
        father_next = marriage.HusbandNextMarriage;
      }
      if (db.Rin(marriage.Wife)) {
        Take(marriage.Wife, parents);
        mother_next = marriage.WifeNextMarriage;
      }
      // Comes before the later marriages, so a child linked from both counts as a full sibling.
      // The person whose parents these are is already marked and does not become their own
      // sibling.
      Children(marriage, full);
      LaterMarriages(p, father_next, true, step, half);
      LaterMarriages(p, mother_next, false, step, half);
    }
    files["PARENTS"] = parents;
    files["SPOUSE"] = step;
    files["HALF"] = half;
    files["AUNTS"] = full;
  }

  void Rename(const std::string& from, const std::string& to) {
    files[to] = files.at(from);
    files.erase(from);
  }

  void Emit(ReferenceLine::Kind kind, std::string text) {
    report.lines.push_back({kind, std::move(text)});
  }

  // Returns how many it listed.
  int32_t Section(const std::string& file, const Words& words) {
    const Set rins = files.at(file);
    // An empty set leaves no trace in the report, neither title nor count.
    if (rins.empty()) return 0;
    // The star stands for the centred title between two blank lines.
    for (const char* line : {"", "*", ""}) {
      Emit(ReferenceLine::Kind::Block, *line == '*' ? Centred(words.title) : line);
    }
    int32_t count = 0;
    for (int32_t rin : rins) {
      const IndividualRecord& person = Person(rin);
      ++total;
      // A sex other than M or F takes the male code with a question mark, such as "s?" among the
      // children.
      std::string code = person.Sex == 'M'   ? words.male
                         : person.Sex == 'F' ? words.female
                                             : words.male + "?";
      Emit(ReferenceLine::Kind::Person,
           RinField(rin) + ".  " + Display(db, person) + Years(person));
      index.push_back(Indexed(db, person) + " - " + code);
      ++count;
      seen[rin] = 1;
    }
    Emit(ReferenceLine::Kind::Block, "");
    Emit(ReferenceLine::Kind::Block, "There are " + std::to_string(count) + " " + words.title);
    return count;
  }

  // Lists the spouses of a group just listed. At n = 1 "Siblings" with "b" becomes
  // "Siblings-in-law" with "bil"; higher up "Aunts and Uncles" with "u" becomes "Aunts and Uncles
  // by marriage" with "u(m)". The group's own set is left for the next step.
  void GroupSpouses(const std::string& group_file, Words words, int32_t n) {
    ExpandSpouses(group_file, "OTHER");
    if (n == 1) {
      words = {words.title + "-in-law", words.male + "il", words.female + "il"};
    } else {
      words = {words.title + " by marriage", words.male + "(m)", words.female + "(m)"};
    }
    Section("OTHER", words);
  }

  // Names the relatives found n generations up and then k generations down from the ancestors'
  // other children. With n = 2 and k = 1 they are "First Cousins", code "1c".
  Words Level(int32_t n, int32_t k) {
    if (n == 1) {
      if (k == 1) return {"Nieces and Nephews", " n", " n"};
      return {G(k) + " " + "Nieces and Nephews", P(k) + "n", P(k) + "n"};
    }
    std::string title, code;
    if (k == n - 1) {
      title = O(k) + " Cousins";
      code = std::to_string(k) + "c";
    } else if (k < n - 1) {
      // Fewer steps down than up: n = 4 and k = 1 give "First Cousins Twice Removed", code "1c2r".
      title = O(k) + " Cousins " + R(n - 1 - k) + " Removed";
      code = std::to_string(k) + "c" + std::to_string(n - 1 - k) + "r";
    } else {
      // More steps down than up: n = 2 and k = 3 give "First Cousins Twice Removed" as well, also
      // "1c2r".
      title = O(n - 1) + " Cousins " + R(k - n + 1) + " Removed";
      code = std::to_string(n - 1) + "c" + std::to_string(k - n + 1) + "r";
    }
    return {title, code, code};
  }

  // Goes down one generation a round. PARENTS holds the people whose spouses and children are
  // sought, and the children found become the next round's PARENTS.
  void Descendants(int32_t start) {
    files["PARENTS"] = {start};
    std::string male = "h", female = "w";
    for (int32_t n = 1;; ++n) {
      ExpandFamilies("PARENTS", "SPOUSE", "CHILDREN");
      files.erase("PARENTS");
      // These are the spouses of the previous round's children, so title and codes belong to
      // generation n - 1: in round 2 "Children in-law" with "sil" and "dil".
      Section("SPOUSE", {n == 1 ? "Spouse(s)" : G(n - 1) + "Children in-law", male, female});
      // Taken after the spouses are listed, so that only children decide whether the descent goes
      // on.
      const int32_t before = total;
      const Words children{G(n) + "Children", P(n) + "s", P(n) + "d"};
      male = children.male + "il";
      female = children.female + "il";
      Section("CHILDREN", children);
      const int32_t listed = total - before;
      // Has to come before the next expansion, which stores the step-children under CHILDREN.
      Rename("CHILDREN", "PARENTS");
      // Children of the spouses that are still unmarked are step-children. Spouses' other partners
      // go to TEMP, which no section lists, but they are marked all the same.
      ExpandFamilies("SPOUSE", "TEMP", "CHILDREN");
      Section("CHILDREN", {"Step-" + G(n) + "Children", P(n) + "ss", P(n) + "sd"});
      if (listed == 0) break;
    }
    files.erase("PARENTS");
  }

  // Goes up one generation a round and lists the parents, the step-parents and the parents' other
  // children. Only the full siblings' line is then followed downwards; half- and step-siblings get
  // their spouses listed and no more.
  void Ancestors(int32_t start) {
    files["CHILDREN"] = {start};
    for (int32_t n = 1;; ++n) {
      const int32_t before = total;
      ExpandParents();
      Section("PARENTS", {G(n) + "Parents", P(n) + "f", P(n) + "m"});
      // Read before the step-parents are listed, since they must not keep the climb going.
      const int32_t parents = total - before;
      Section("SPOUSE", {Trim(G(n) + " Step-Parents"), P(n) + "sf", P(n) + "sm"});
      if (parents != 0) {
        const Words full =
            n == 1 ? Words{"Siblings", "b", "s"}
                   : Words{Trim(G(n - 1) + " Aunts and Uncles"), P(n - 1) + "u", P(n - 1) + "a"};
        Section("AUNTS", full);
        GroupSpouses("AUNTS", full, n);
        const Words half = n == 1 ? Words{"Half-Siblings", "hb", "hs"}
                                  : Words{Trim(G(n - 1) + " Half-Aunts and Uncles"),
                                          P(n - 1) + "hu", P(n - 1) + "ha"};
        Section("HALF", half);
        GroupSpouses("HALF", half, n);
        // SPOUSE still holds the step-parents here; the descent below overwrites it. Half-siblings
        // were marked in ExpandParents, so they do not turn up again as step-siblings.
        ExpandFamilies("SPOUSE", "TEMP", "CHILDREN");
        const Words step = n == 1 ? Words{"Step-Siblings", "sb", "ss"}
                                  : Words{Trim(G(n - 1) + " Step-Aunts and Uncles"),
                                          P(n - 1) + "su", P(n - 1) + "sa"};
        Section("CHILDREN", step);
        GroupSpouses("CHILDREN", step, n);
        for (int32_t k = 1;; ++k) {
          const int32_t level_before = total;
          const Words level = Level(n, k);
          // SPOUSE comes out empty: these spouses were taken by GroupSpouses, or by the previous
          // round through OTHER.
          ExpandFamilies("AUNTS", "SPOUSE", "COUSINS");
          Section("COUSINS", level);
          const int32_t listed = total - level_before;
          ExpandSpouses("COUSINS", "OTHER");
          Section("OTHER",
                  {level.title + " by marriage", level.male + "(m)", level.female + "(m)"});
          files.erase("AUNTS");
          // The level just listed becomes the start of the next one down, under the name AUNTS.
          Rename("COUSINS", "AUNTS");
          if (listed == 0) break;
        }
        files.erase("AUNTS");
      }
      files.erase("CHILDREN");
      // The parents become the next round's CHILDREN, which is what moves the climb up a
      // generation.
      Rename("PARENTS", "CHILDREN");
      if (parents == 0) break;
    }
    files.erase("CHILDREN");
  }

  void Index() {
    std::vector<std::array<unsigned char, 80>> elements;
    for (const std::string& line : index) {
      std::array<unsigned char, 80> element;
      // Each element is 80 bytes: at most 79 of text, filled up with blanks, and a closing zero.
      // Longer lines are cut.
      element.fill(' ');
      std::memcpy(element.data(), line.data(), std::min<size_t>(line.size(), 79));
      element[79] = 0;
      elements.push_back(element);
    }
    // Compares unsigned bytes, so characters above 127 sort after the ASCII letters. Equal lines
    // are all kept.
    std::sort(elements.begin(), elements.end());
    Emit(ReferenceLine::Kind::IndexTitle, "");
    Emit(ReferenceLine::Kind::IndexTitle, std::string(34, ' ') + "Index of Names");
    Emit(ReferenceLine::Kind::IndexTitle, "");
    for (const auto& element : elements) {
      std::string text(element.begin(), element.end());
      while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
      Emit(ReferenceLine::Kind::IndexLine, text);
    }
  }
};

}  // namespace

ReferenceReport ReferenceRelatives(const PafRecords& records, int32_t starting_rin,
                                   const std::string& date) {
  Walk walk{{records, static_cast<int32_t>(records.individuals.size()) - 1,
             static_cast<int32_t>(records.marriages.size()) - 1},
            {},
            {},
            0,
            {},
            {}};
  walk.seen.assign(records.individuals.size(), 0);
  const IndividualRecord& start = walk.Person(starting_rin);
  // A deleted individual gives a report without lines, not even a heading.
  if (start.Sex == 'D') return {};
  // Marked at the start, so the walk cannot list this person as a relative.
  walk.seen[starting_rin] = 1;
  const std::string heading = "Relatives of " + Display(walk.db, start) + " (" +
                              std::to_string(starting_rin) + ")" + "  " + date;
  walk.Emit(ReferenceLine::Kind::Heading,
            heading.size() > 1 && heading.size() < 80 ? Centred(heading) : heading);
  walk.index.push_back(Indexed(walk.db, start) + " - INDEX BASED ON THIS INDIVIDUAL<<<");
  walk.total = 1;
  // Descendants come first, so someone reachable both ways is listed among them.
  walk.Descendants(starting_rin);
  walk.Ancestors(starting_rin);
  walk.Index();
  return walk.report;
}

std::string ReferenceReportFile(const ReferenceReport& report) {
  std::string bytes;
  // Lines of every kind are written alike, the index title included, which the printer leaves out.
  for (const ReferenceLine& line : report.lines) bytes += line.text + "\r\n";
  return bytes;
}

std::string ReferencePrinterBytes(const ReferenceReport& report, const ReferencePrinter& printer) {
  std::string bytes;
  int line_count = 0;
  auto printer_line = [&](const std::string& text) {
    // Blank lines get no left margin.
    if (printer.left_margin > 0 && !text.empty()) bytes += std::string(printer.left_margin, ' ');
    bytes += text + "\r\n";
  };
  auto new_page = [&] {
    // The form feed's own line end counts as the first line of the top margin, hence one less in
    // the loop.
    bytes += "\f\r\n";
    for (int i = 0; i < printer.top_margin - 1; ++i) bytes += "\r\n";
    line_count = printer.top_margin;
  };
  auto advance = [&] {
    ++line_count;
    // With the defaults the page is full at 66 - 6 = 60 lines; a new page starts at 6 and has room
    // for 54. Block lines raise the count without a check and can carry it past the limit, so the
    // test is not for equality.
    if (line_count >= printer.paper_height - printer.bottom_margin) new_page();
  };
  bool index_started = false;
  for (const ReferenceLine& line : report.lines) {
    switch (line.kind) {
      case ReferenceLine::Kind::Heading:
        bytes += printer.compress_on;
        for (int i = 0; i < printer.top_margin; ++i) printer_line("");
        printer_line(line.text);
        line_count = printer.top_margin + 1;
        break;
      case ReferenceLine::Kind::Block:
        printer_line(line.text);
        ++line_count;
        break;
      case ReferenceLine::Kind::Person:
      case ReferenceLine::Kind::IndexLine:
        printer_line(line.text);
        advance();
        break;
      case ReferenceLine::Kind::IndexTitle:
        // Three title lines arrive, but only the first acts: it ends compressed print and starts
        // the page.
        if (!index_started) {
          bytes += printer.compress_off;
          new_page();
          index_started = true;
        }
        break;
    }
  }
  // Without lines no index was reached, so the code that ends compressed print is sent here.
  if (report.lines.empty()) bytes += printer.compress_off;
  return bytes + "\f\r\n";
}

}  // namespace kr::test
