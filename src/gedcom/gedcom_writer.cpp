#include "gedcom/gedcom_writer.h"

namespace kr {
namespace {

// 200 bytes of value leave room for the level, the tag and the line end.
constexpr size_t kLongestValue = 200;

// As much of text as fits a line, never cutting a character of several bytes, nor ending
// before a blank, which some readers drop from a CONC.
std::string_view Piece(std::string_view text) {
  if (text.size() <= kLongestValue) return text;
  size_t length = kLongestValue;
  auto inside_character = [&text](size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  while (length > 1 && (inside_character(length) || text[length] == ' ' || text[length - 1] == ' ')) {
    --length;
  }
  if (length <= 1) {
    length = kLongestValue;
    while (length > 1 && inside_character(length)) --length;
  }
  return text.substr(0, length);
}

}  // namespace

void GedcomWriter::Record(std::string_view xref, std::string_view tag) {
  text_ += "0 ";
  if (!xref.empty()) {
    text_ += xref;
    text_ += ' ';
  }
  text_ += tag;
  text_ += '\n';
}

void GedcomWriter::Text(int level, std::string_view tag, std::string_view value) {
  Value(level, tag, value, true);
}

void GedcomWriter::Date(int level, std::string_view value) {
  Value(level, "DATE", value, value.find("@@") != std::string_view::npos);
}

void GedcomWriter::Pointer(int level, std::string_view tag, std::string_view xref) {
  Begin(level, tag);
  text_ += ' ';
  text_ += xref;
  text_ += '\n';
}

void GedcomWriter::Begin(int level, std::string_view tag) {
  text_ += std::to_string(level);
  text_ += ' ';
  text_ += tag;
}

void GedcomWriter::Value(int level, std::string_view tag, std::string_view value, bool escape) {
  bool first_line = true;
  while (true) {
    const size_t line_end = value.find('\n');
    std::string_view line = value.substr(0, line_end);
    bool first_piece = true;
    do {
      const std::string_view piece = Piece(line);
      Begin(first_line ? level : level + 1, first_line ? tag : first_piece ? "CONT" : "CONC");
      if (!piece.empty()) {
        text_ += ' ';
        Append(piece, escape);
      }
      text_ += '\n';
      line.remove_prefix(piece.size());
      first_line = first_piece = false;
    } while (!line.empty());
    if (line_end == std::string_view::npos) return;
    value.remove_prefix(line_end + 1);
  }
}

void GedcomWriter::Append(std::string_view value, bool escape) {
  if (!escape) {
    text_ += value;
    return;
  }
  for (char c : value) {
    text_ += c;
    if (c == '@') text_ += '@';
  }
}

}  // namespace kr
