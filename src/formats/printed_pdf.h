#pragma once
// The printer stream of a report typeset as PDF: each page of the stream (up to its form feed)
// one PDF page, its lines where the printer would put them (six lines and ten characters to
// the inch, a monospaced font embedded so the columns line up, compressed print as a narrower
// face of it), on paper of the size the printer settings give. The top margin of every page
// after the first repeats the report's heading and the bottom margin numbers the pages; both
// stand outside the lines the settings count.
#include <string>
#include <string_view>

#include "family/family_tree.h"
#include "report/run_settings.h"

namespace kr {

struct TypesetReport {
  std::string pdf;
  int pages = 0;
  // Characters that no installed font has, drawn as the missing-glyph box.
  int missing_glyphs = 0;
  std::string problem;  // empty when the PDF was made
};

// stream: the bytes the report sends to the printer, its texts in the character set texts,
// printer codes included; the codes of settings are taken out and switch compressed print on
// and off.
TypesetReport TypesetPrinterStream(std::string_view stream, const RunSettings& settings,
                                   TextCode texts = TextCode::Cp437);

// What standard error says of missing glyphs; empty for none.
std::string MissingGlyphsNote(int missing_glyphs);

}  // namespace kr
