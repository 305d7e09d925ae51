#pragma once
// The forms the command line can give its answers in.
#include <optional>
#include <string_view>

namespace kr {

enum class OutputFormat { Text, Json, Dot, Svg };

inline std::optional<OutputFormat> ParseOutputFormat(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "json") return OutputFormat::Json;
  if (name == "dot") return OutputFormat::Dot;
  if (name == "svg") return OutputFormat::Svg;
  return std::nullopt;
}

}  // namespace kr
