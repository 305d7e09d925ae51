#pragma once
// The forms the command line can give its answers in.
#include <optional>
#include <string_view>

namespace kr {

enum class OutputFormat { Text, Json, Dot, Svg, Html, Pdf };

inline std::optional<OutputFormat> ParseOutputFormat(std::string_view name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "json") return OutputFormat::Json;
  if (name == "dot") return OutputFormat::Dot;
  if (name == "svg") return OutputFormat::Svg;
  if (name == "html") return OutputFormat::Html;
  if (name == "pdf") return OutputFormat::Pdf;
  return std::nullopt;
}

// The form a report file's name asks for: "*.html" (or "*.htm") and "*.pdf", letter case
// aside; nothing for any other name, whose report is the text the file has always held.
inline std::optional<OutputFormat> OutputFormatOfFileName(std::string_view name) {
  const auto ends_with = [name](std::string_view ending) {
    if (name.size() < ending.size()) return false;
    const std::string_view end = name.substr(name.size() - ending.size());
    for (size_t i = 0; i < end.size(); ++i) {
      const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
      if (c != ending[i]) return false;
    }
    return true;
  };
  if (ends_with(".html") || ends_with(".htm")) return OutputFormat::Html;
  if (ends_with(".pdf")) return OutputFormat::Pdf;
  return std::nullopt;
}

}  // namespace kr
