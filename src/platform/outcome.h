#pragma once
// What an operation came to, as a value its caller words: a kind of ending that the operation
// names, and the problem behind it in parts, so that each place that shows it says it in its
// own way. The screen's bottom row cuts a long path to fit, the command line gives it whole.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kr {

struct Problem {
  std::string before;
  std::string name;  // a path, device or command the problem concerns; may be cut to fit a row
  std::string after;

  bool empty() const { return before.empty() && name.empty() && after.empty(); }
  std::string Whole() const { return before + name + after; }
  // The problem followed by ending in at most columns: a name too long keeps its end, which
  // tells most about it, behind "..." (at least 12 characters of it).
  std::string Fitted(size_t columns, std::string_view ending = {}) const;
};

template <typename Kind>
struct Outcome {
  Kind kind{};
  Problem problem;  // empty when there is nothing to say
};

// What an operation that gives something came to: the thing, or the problem why there is none.
template <typename T>
struct Result {
  std::optional<T> value;
  Problem problem;

  Result(T given) : value(std::move(given)) {}  // NOLINT: a value is a success
  Result(Problem why) : problem(std::move(why)) {}  // NOLINT: a problem is a failure
  explicit operator bool() const { return value.has_value(); }
};

}  // namespace kr
