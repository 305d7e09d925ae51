#pragma once
// Pieces every HTML page of the program shares: escaped text, and the page's frame of one
// self-contained document (no file or address outside it), readable on a phone and on paper.
#include <string>
#include <string_view>

namespace kr {

// CP437 text as UTF-8 with &, <, >, " and ' escaped.
std::string HtmlText(std::string_view cp437_text);
// UTF-8 text with the same characters escaped.
std::string HtmlEscaped(std::string_view utf8_text);

// "<!DOCTYPE html>" up to and including "<body>", with the title (UTF-8, escaped here) and the
// page's own style sheet; print_heading stands at the head of every printed page.
std::string HtmlPageStart(std::string_view title, std::string_view style,
                          std::string_view print_heading);
std::string HtmlPageEnd(std::string_view script);

}  // namespace kr
