#include "platform/outcome.h"

namespace kr {

std::string Problem::Fitted(size_t columns, std::string_view ending) const {
  constexpr size_t kShortest = 12;
  const size_t fixed = before.size() + after.size() + ending.size();
  std::string shown = name;
  if (fixed + shown.size() > columns && shown.size() > kShortest) {
    const size_t room = fixed + kShortest < columns ? columns - fixed : kShortest;
    shown = "..." + shown.substr(shown.size() - (room - 3));
  }
  return before + shown + after + std::string(ending);
}

}  // namespace kr
