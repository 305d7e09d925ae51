#pragma once
// GEDCOM lines as the export writes them: "level [@xref@] TAG [value]", one per LF-ended line,
// in UTF-8. Values come from the database and are CP437.
#include <string>
#include <string_view>

namespace kr {

class GedcomWriter {
 public:
  // "0 @xref@ TAG"; xref without its @ signs.
  void Record(std::string_view xref, std::string_view tag);
  // A value that is empty gives the tag alone. Every "@" of the value is doubled, so that no
  // reader takes a name or place for a pointer.
  void Line(int level, std::string_view tag, std::string_view cp437_value = {});
  // "level TAG @xref@".
  void Pointer(int level, std::string_view tag, std::string_view xref);
  const std::string& Text() const { return text_; }

 private:
  void Begin(int level, std::string_view tag);
  std::string text_;
};

}  // namespace kr
