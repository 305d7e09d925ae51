#include "paf/paf_writer.h"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>

#include "paf/date_fields.h"
#include "paf/paf_database.h"
#include "paf/record_layout.h"
#include "platform/host_files.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

// Bytes 3-19 of a name record hold the text and its zero byte, so 16 characters at most.
constexpr size_t kLongestName = 16;
constexpr size_t kIdTextWidth = 10;

// The texts of a database, each once, numbered as the nodes of a balanced search tree.
class NameTable {
 public:
  // Collects a text; texts equal but for the case of a-z are one name, the first spelling kept.
  void Add(std::string_view text) {
    std::string spelling = StoredSpelling(text);
    if (spelling.empty()) return;
    spellings_.try_emplace(ToCapitals(spelling), spelling);
  }

  // Name number 1 is the median text and each subtree is split at its median in turn, so a walk
  // from the root takes about log2 of the number of names.
  std::vector<NameRecord> BuildTree() {
    std::vector<const std::pair<const std::string, std::string>*> sorted;
    for (const auto& entry : spellings_) sorted.push_back(&entry);
    std::vector<NameRecord> names(sorted.size() + 1);
    int32_t next_number = 1;
    PlaceSubtree(sorted, 0, static_cast<int32_t>(sorted.size()), next_number, names);
    return names;
  }

  int32_t NumberOf(std::string_view text) const {
    std::string spelling = StoredSpelling(text);
    if (spelling.empty()) return 0;
    return numbers_.at(ToCapitals(spelling));
  }

 private:
  // A zero byte would end the name in the file, so the text ends there too.
  static std::string StoredSpelling(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    return std::string(text.substr(0, kLongestName));
  }

  int32_t PlaceSubtree(const std::vector<const std::pair<const std::string, std::string>*>& sorted,
                       int32_t low, int32_t high, int32_t& next_number,
                       std::vector<NameRecord>& names) {
    if (low >= high) return 0;
    int32_t middle = low + (high - low) / 2;
    int32_t number = next_number++;
    numbers_[sorted[middle]->first] = number;
    names[number].Text = sorted[middle]->second;
    names[number].LeftLink = PlaceSubtree(sorted, low, middle, next_number, names);
    names[number].RightLink = PlaceSubtree(sorted, middle + 1, high, next_number, names);
    return number;
  }

  // Keyed by the capitalised text: std::string orders bytes as unsigned values with a prefix
  // first, which is the order the readers walk the tree in.
  std::map<std::string, std::string> spellings_;
  std::map<std::string, int32_t> numbers_;
};

void CollectNames(const PersonPlan& person, NameTable& table) {
  for (const std::string* text :
       {&person.surname, &person.given1, &person.given2, &person.given3, &person.title}) {
    table.Add(*text);
  }
  for (const EventPlan* event :
       {&person.birth, &person.christening, &person.death, &person.burial}) {
    for (const std::string& place : event->places) table.Add(place);
  }
}

void FillEvent(const EventPlan& event, const NameTable& table, DateField& date,
               std::array<int32_t, 4>& places) {
  date = event.date.empty() ? DateField{} : EncodeDate(event.date);
  for (size_t p = 0; p < 4; ++p) places[p] = table.NumberOf(event.places[p]);
}

IndividualRecord IndividualFrom(const PersonPlan& person, const NameTable& table) {
  IndividualRecord record = EmptyIndividual();
  record.Surname = table.NumberOf(person.surname);
  record.Given1 = table.NumberOf(person.given1);
  record.Given2 = table.NumberOf(person.given2);
  record.Given3 = table.NumberOf(person.given3);
  record.Title = table.NumberOf(person.title);
  record.Sex = person.sex;
  FillEvent(person.birth, table, record.BirthDate, record.BirthPlace);
  FillEvent(person.christening, table, record.ChristeningDate, record.ChristeningPlace);
  FillEvent(person.death, table, record.DeathDate, record.DeathPlace);
  FillEvent(person.burial, table, record.BurialDate, record.BurialPlace);
  std::copy_n(person.id_text.begin(), std::min(person.id_text.size(), kIdTextWidth),
              record.IdText.begin());
  return record;
}

// Each person's own marriages form one chain: it starts at the person's FirstMarriage and goes on
// through the next-marriage field of the side the person is on. A reference to a person the
// description does not hold is written as given but linked into nothing.
void LinkMarriageChains(const PafDatabasePlan& plan, PafRecords& records) {
  const int32_t people = static_cast<int32_t>(plan.individuals.size());
  const int32_t marriages = static_cast<int32_t>(plan.marriages.size());
  auto known = [people](int32_t rin) { return rin >= 1 && rin <= people; };
  std::vector<int32_t*> chain_end(people + 1, nullptr);
  auto append = [&](int32_t rin, int32_t m, int32_t* next_field) {
    if (chain_end[rin] == nullptr) {
      records.individuals[rin].FirstMarriage = m;
    } else {
      *chain_end[rin] = m;
    }
    chain_end[rin] = next_field;
  };
  for (int32_t m = 1; m <= marriages; ++m) {
    const MarriagePlan& marriage = plan.marriages[m - 1];
    MarriageRecord& record = records.marriages[m];
    record.Husband = marriage.husband;
    record.Wife = marriage.wife;
    if (!plan.own_marriages.empty()) continue;
    for (auto [rin, next_field] : {std::pair{marriage.husband, &record.HusbandNextMarriage},
                                   std::pair{marriage.wife, &record.WifeNextMarriage}}) {
      // A person entered as both husband and wife is linked once, else the chain would point
      // back at its own marriage.
      if (!known(rin) || (next_field == &record.WifeNextMarriage && rin == marriage.husband)) {
        continue;
      }
      append(rin, m, next_field);
    }
  }
  const auto listed_people = std::min<int32_t>(people, static_cast<int32_t>(plan.own_marriages.size()));
  // A marriage listed twice would turn the chain into a loop; linked_for[m] is the last person
  // whose chain took m.
  std::vector<int32_t> linked_for(marriages + 1, 0);
  for (int32_t rin = 1; rin <= listed_people; ++rin) {
    for (int32_t m : plan.own_marriages[rin - 1]) {
      if (m < 1 || m > marriages || linked_for[m] == rin) continue;
      linked_for[m] = rin;
      MarriageRecord& record = records.marriages[m];
      if (record.Husband == rin) {
        append(rin, m, &record.HusbandNextMarriage);
      } else if (record.Wife == rin) {
        append(rin, m, &record.WifeNextMarriage);
      }
    }
  }
}

// NextSibling is one field per person, so a child belongs to one chain of children only: that of
// the first marriage listing it, which is also its ParentsMarriage. A later marriage that lists
// the child again, or a child listed twice, is not linked a second time; the chain could loop.
void LinkChildren(const PafDatabasePlan& plan, PafRecords& records) {
  const int32_t people = static_cast<int32_t>(plan.individuals.size());
  for (size_t m = 1; m <= plan.marriages.size(); ++m) {
    int32_t* link = &records.marriages[m].FirstChild;
    for (int32_t child : plan.marriages[m - 1].children) {
      if (child < 1 || child > people || records.individuals[child].ParentsMarriage != 0) continue;
      records.individuals[child].ParentsMarriage = static_cast<int32_t>(m);
      *link = child;
      link = &records.individuals[child].NextSibling;
    }
  }
}

std::string HeaderRecord(size_t count, size_t record_size) {
  std::string header(record_size, '\0');
  std::string digits = std::to_string(count);
  header[0] = ' ';
  header.replace(1, 10, std::string(10 - digits.size(), ' ') + digits);
  return header;
}

// Written in pieces of this size, so the file is never held twice in memory.
constexpr size_t kWritePiece = 1 << 16;

template <size_t Size, typename Record, typename Encode>
bool WriteFile(const HostDirectory& directory, std::string_view name,
               const std::vector<Record>& records, Encode encode) {
  StagedFile file(directory.fd(), std::string(name));
  if (!file.IsOpen()) return false;
  const size_t count = records.empty() ? 0 : records.size() - 1;
  std::string piece = HeaderRecord(count, Size);
  std::array<uint8_t, Size> bytes{};
  for (size_t n = 1; n < records.size(); ++n) {
    bytes.fill(0);
    encode(records[n], std::span<uint8_t, Size>(bytes));
    piece.append(reinterpret_cast<const char*>(bytes.data()), Size);
    if (piece.size() >= kWritePiece) {
      if (!file.Write(piece)) return false;
      piece.clear();
    }
  }
  return file.Write(piece) && file.Commit().empty();
}

}  // namespace

PafRecords BuildPafRecords(const PafDatabasePlan& plan) {
  NameTable table;
  for (const PersonPlan& person : plan.individuals) CollectNames(person, table);
  PafRecords records;
  records.names = table.BuildTree();
  records.individuals.resize(plan.individuals.size() + 1);
  for (size_t rin = 1; rin <= plan.individuals.size(); ++rin) {
    records.individuals[rin] = IndividualFrom(plan.individuals[rin - 1], table);
  }
  records.marriages.resize(plan.marriages.size() + 1);
  LinkMarriageChains(plan, records);
  LinkChildren(plan, records);
  return records;
}

bool WritePafRecords(const std::string& host_directory, const PafRecords& records) {
  const HostDirectory directory(host_directory);
  if (!directory.IsOpen()) return false;
  bool written = WriteFile<kIndividualRecordSize>(
                     directory, FileNameOf(DatabaseFile::Individuals), records.individuals,
                     [](const IndividualRecord& r, auto bytes) { EncodeIndividual(r, bytes); }) &&
                 WriteFile<kMarriageRecordSize>(
                     directory, FileNameOf(DatabaseFile::Marriages), records.marriages,
                     [](const MarriageRecord& r, auto bytes) { EncodeMarriage(r, bytes); }) &&
                 WriteFile<kNameRecordSize>(
                     directory, FileNameOf(DatabaseFile::Names), records.names,
                     [](const NameRecord& r, auto bytes) { EncodeNameRecord(r, bytes); });
  return written;
}

}  // namespace kr
