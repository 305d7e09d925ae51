#include "paf/name_tree.h"

#include <algorithm>

#include "paf/record_layout.h"
#include "paf/records.h"
#include "platform/pc_text.h"

namespace kr {
namespace {

// Name number n is record n + 1, and record 1 holds no name.
int32_t NamesHeld(std::span<const uint8_t> file) {
  const size_t records = file.size() / kNameRecordSize;
  return records == 0 ? 0 : static_cast<int32_t>(records - 1);
}

NameRecord NodeOf(std::span<const uint8_t> file, int32_t node) {
  const size_t offset = static_cast<size_t>(node) * kNameRecordSize;
  return DecodeNameRecord(file.subspan(offset).first<kNameRecordSize>());
}

}  // namespace

std::vector<int32_t> NamesStartingWith(std::span<const uint8_t> names_file,
                                       std::string_view prefix) {
  const std::string wanted = ToCapitals(prefix);
  const int32_t held = NamesHeld(names_file);
  std::vector<int32_t> found;
  std::vector<bool> visited(static_cast<size_t>(held) + 1, false);
  // The names that begin with the prefix lie together in the tree's order: below a name that
  // begins with it both sides may hold more, below any other only one side can.
  std::vector<int32_t> pending = {1};
  while (!pending.empty()) {
    const int32_t node = pending.back();
    pending.pop_back();
    if (node < 1 || node > held || visited[node]) continue;
    visited[node] = true;
    const NameRecord record = NodeOf(names_file, node);
    // Compares as many characters as the prefix has. For "SMI", "SMITH" gives 0 and is found,
    // "SMYTH" gives more and leads left, "JONES" gives less and leads right. An empty prefix
    // matches every name reached.
    const int order = ToCapitals(record.Text).compare(0, wanted.size(), wanted);
    if (order == 0) found.push_back(node);
    if (order >= 0) pending.push_back(record.LeftLink);
    if (order <= 0) pending.push_back(record.RightLink);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace kr
