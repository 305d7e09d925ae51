/*
 * Appends GEDCOM lines to one growing text, in call order.
 */
#include "gedcom/gedcom_writer.h"

#include "platform/cp437.h"

namespace kr {

void GedcomWriter::Begin(int level, std::string_view tag) {
  text_ += std::to_string(level);
  text_ += ' ';
  text_ += tag;
}

void GedcomWriter::Record(std::string_view xref, std::string_view tag) {
  text_ += "0 @";
  text_ += xref;
  text_ += "@ ";
  text_ += tag;
  text_ += '\n';
}

// An @ in the value is doubled, so "a@b" becomes "a@@b"; an empty value leaves no trailing space.
void GedcomWriter::Line(int level, std::string_view tag, std::string_view cp437_value) {
  Begin(level, tag);
  if (!cp437_value.empty()) {
    text_ += ' ';
    for (char c : Cp437ToUtf8(cp437_value)) {
      text_ += c;
      if (c == '@') text_ += '@';
    }
  }
  text_ += '\n';
}

// Writes its @ signs itself, because Line would double them.
void GedcomWriter::Pointer(int level, std::string_view tag, std::string_view xref) {
  Begin(level, tag);
  text_ += " @";
  text_ += xref;
  text_ += "@\n";
}

}  // namespace kr
