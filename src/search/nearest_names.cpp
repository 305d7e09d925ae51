#include "search/nearest_names.h"

#include <algorithm>
#include <numeric>

#include "platform/unicode_text.h"

namespace kr {
namespace {

constexpr size_t kClosestShown = 3;
constexpr size_t kNeighboursEachSide = 2;

// A third of the typed text's letters may be wrong, and always one: beyond that the names
// offered have nothing to do with what was meant.
size_t LargestDistance(size_t typed_length) { return std::max<size_t>(1, (typed_length + 2) / 3); }

}  // namespace

size_t EditDistance(std::u32string_view a, std::u32string_view b) {
  // Three rows of the table suffice: a turn looks two rows back.
  std::vector<size_t> before_last(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  std::iota(last.begin(), last.end(), 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before_last[j - 2] + 1);
      }
    }
    std::swap(before_last, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::vector<std::string> NearestNames(std::span<const std::string> texts, std::string_view typed) {
  struct Candidate {
    std::string key;
    size_t index;
  };
  std::vector<Candidate> sorted;
  sorted.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) sorted.push_back({SearchKey(texts[i]), i});
  std::sort(sorted.begin(), sorted.end(), [&texts](const Candidate& a, const Candidate& b) {
    return a.key != b.key ? a.key < b.key : texts[a.index] < texts[b.index];
  });

  const std::string typed_key = SearchKey(typed);
  const std::u32string typed_letters = Utf8ToCharacters(typed_key);
  const size_t largest = LargestDistance(typed_letters.size());
  std::vector<std::pair<size_t, size_t>> close;  // distance, place in sorted
  for (size_t place = 0; place < sorted.size(); ++place) {
    const std::u32string letters = Utf8ToCharacters(sorted[place].key);
    // Lengths that differ by more than the largest distance cannot come within it.
    const size_t longer = std::max(letters.size(), typed_letters.size());
    const size_t shorter = std::min(letters.size(), typed_letters.size());
    if (longer - shorter > largest) continue;
    const size_t distance = EditDistance(typed_letters, letters);
    if (distance <= largest) close.emplace_back(distance, place);
  }
  std::stable_sort(close.begin(), close.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (close.size() > kClosestShown) close.resize(kClosestShown);

  std::vector<size_t> chosen;
  for (const auto& [distance, place] : close) chosen.push_back(place);
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), typed_key,
                                   [](const Candidate& c, const std::string& key) {
                                     return c.key < key;
                                   });
  const size_t middle = static_cast<size_t>(at - sorted.begin());
  const size_t first = middle > kNeighboursEachSide ? middle - kNeighboursEachSide : 0;
  const size_t end = std::min(sorted.size(), middle + kNeighboursEachSide);
  for (size_t place = first; place < end; ++place) {
    if (std::find(chosen.begin(), chosen.end(), place) == chosen.end()) chosen.push_back(place);
  }

  std::vector<std::string> names;
  for (const size_t place : chosen) names.push_back(texts[sorted[place].index]);
  return names;
}

std::string NearestNamesRow(const std::vector<std::string>& names, int columns) {
  std::string row = "Nearest names:";
  int used = TextColumns(row);
  bool any = false;
  for (const std::string& name : names) {
    const int width = 2 + TextColumns(name);
    if (used + width > columns) continue;
    row += "  " + name;
    used += width;
    any = true;
  }
  return any ? row : std::string();
}

}  // namespace kr
