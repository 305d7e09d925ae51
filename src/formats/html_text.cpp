#include "formats/html_text.h"

#include "platform/cp437.h"

namespace kr {
namespace {

// Shared by every page: a column of text that fits a phone and stays readable on a wide screen.
constexpr std::string_view kBaseStyle = R"(
:root { color-scheme: light; }
body { font-family: "DejaVu Sans", "Noto Sans", sans-serif; line-height: 1.4; margin: 0 auto;
       max-width: 52rem; padding: 0 1rem 2rem; color: #1a1a1a; background: #fff; }
h1 { font-size: 1.4rem; margin: 1rem 0 0.5rem; }
h2 { font-size: 1.15rem; margin: 1.5rem 0 0.3rem; border-bottom: 1px solid #bbb; }
a { color: #1f4e9a; }
)";

// A CSS string, for the heading of the printed pages.
std::string CssString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '<') {
      quoted += "\\3c ";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      quoted += ' ';
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string HtmlEscaped(std::string_view utf8_text) {
  std::string escaped;
  escaped.reserve(utf8_text.size());
  for (char c : utf8_text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string HtmlText(std::string_view cp437_text) { return HtmlEscaped(Cp437ToUtf8(cp437_text)); }

std::string HtmlPageStart(std::string_view title, std::string_view style,
                          std::string_view print_heading) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                     "<title>";
  page += HtmlEscaped(title);
  page += "</title>\n<style>";
  page += kBaseStyle;
  page += style;
  page += "@media print {\n  @page { margin: 18mm 15mm;\n    @top-center { content: ";
  page += CssString(print_heading);
  page += "; font-size: 9pt; }\n    @bottom-center { content: counter(page); font-size: 9pt; } }\n"
          "  body { max-width: none; padding: 0; }\n}\n</style>\n</head>\n<body>\n";
  return page;
}

std::string HtmlPageEnd(std::string_view script) {
  std::string end;
  if (!script.empty()) {
    end += "<script>";
    end += script;
    end += "</script>\n";
  }
  return end + "</body>\n</html>\n";
}

}  // namespace kr
