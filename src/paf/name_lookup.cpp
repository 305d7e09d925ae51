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

}  // namespace kr
