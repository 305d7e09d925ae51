#pragma once
// GEDCOM lines as the exports write them: "level [@xref@] TAG [value]", one per LF-ended line,
// in UTF-8. Physical lines stay within what GEDCOM 5.5.1 allows (255 characters): a longer
// value goes on in CONC lines, a value with line breaks in CONT lines.
#include <string>
#include <string_view>

namespace kr {

class GedcomWriter {
 public:
  // "0 @xref@ TAG", or "0 TAG" for no xref; xref as written, with its @ signs.
  void Record(std::string_view xref, std::string_view tag);
  // A UTF-8 value; an empty one gives the tag alone. Every "@" is doubled, so that no reader
  // takes a name or place for a pointer.
  void Text(int level, std::string_view tag, std::string_view value);
  // A date as written: its calendar escapes keep their single "@", unless the text holds a
  // doubled one, which only the escaped form gives back.
  void Date(int level, std::string_view value);
  // "level TAG @xref@".
  void Pointer(int level, std::string_view tag, std::string_view xref);
  std::string Take() { return std::move(text_); }

 private:
  void Begin(int level, std::string_view tag);
  void Value(int level, std::string_view tag, std::string_view value, bool escape);
  void Append(std::string_view value, bool escape);

  std::string text_;
};

}  // namespace kr
