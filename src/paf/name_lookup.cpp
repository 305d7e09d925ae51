#include <string>

#include "paf/database_readers.h"
#include "paf/paf_database.h"
#include "paf/record_layout.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

// Name number n is record n + 1, and record 1 holds no name.
int32_t NamesHeld(std::span<const uint8_t> file) {
  size_t records = file.size() / kNameRecordSize;
  return records == 0 ? 0 : static_cast<int32_t>(records - 1);
}

}  // namespace

int32_t FindName(const PafDatabase& database, std::string_view text) {
  const std::string wanted = ToCapitals(text);
  std::span<const uint8_t> file = DatabaseFileBytes(database, DatabaseFile::Names);
  const int32_t held = NamesHeld(file);
  // A sound walk visits each name at most once, so more steps than names means the links loop;
  // a link that leaves the file ends the walk as well. Either way the name is not there.
  int32_t node = 1;
  for (int32_t steps = 0; node >= 1 && node <= held && steps < held; ++steps) {
    size_t offset = static_cast<size_t>(node) * kNameRecordSize;
    NameRecord record = DecodeNameRecord(file.subspan(offset).first<kNameRecordSize>());
    std::string stored = ToCapitals(record.Text);
    if (wanted == stored) return node;
    node = wanted < stored ? record.LeftLink : record.RightLink;
  }
  return 0;
}

// Built in place from one look at the names file: every person listed passes through here.
void AppendIndexName(std::string& out, const PafDatabase& database,
                     const IndividualRecord& record) {
  const size_t start = out.size();
  AppendCapitals(out, HeldNameText(database, record.Surname));
  const std::string_view given1 = HeldNameText(database, record.Given1);
  out += given1.empty() ? "," : ", ";
  out += given1;
  for (int32_t given : {record.Given2, record.Given3}) {
    const std::string_view text = HeldNameText(database, given);
    if (text.empty()) continue;
    out += ' ';
    out += text;
  }
  if (record.Title != 0) {
    out += ' ';
    out += HeldNameText(database, record.Title);
  }
  while (out.size() > start && out.back() == ' ') out.pop_back();
}

std::string IndexName(const PafDatabase& database, const IndividualRecord& record) {
  std::string name;
  name.reserve(80);
  AppendIndexName(name, database, record);
  return name;
}

}  // namespace kr
