#pragma once
// What the PDF module (kinrel-pdf.so) typesets: pages of lines already in UTF-8, at the places
// a printer puts them. The module draws them with Cairo and Pango, so that only a run that makes
// a PDF loads those libraries; it is built from these headers with this compiler, so the table
// may pass C++ types.
#include <string>
#include <vector>

namespace kr {

struct PdfLine {
  std::string utf8;
  bool compressed = false;  // drawn as the narrower face
};

struct PdfLayout {
  int columns = 80;  // the paper's width in characters of ten to the inch
  int rows = 66;     // its height in lines of six to the inch
  int top_margin = 0;
  int bottom_margin = 0;
  std::string heading;  // repeated in the top margin of the pages after the first
};

struct PdfPages {
  std::string pdf;
  int missing_glyphs = 0;
  std::string problem;  // empty when the PDF was made
};

struct PdfFunctions {
  // Each page its rows from the top of the paper; an empty row is a blank line.
  PdfPages (*typeset)(const std::vector<std::vector<PdfLine>>& pages, const PdfLayout& layout);
};

}  // namespace kr

// The module's one entry, looked up by this name.
extern "C" const kr::PdfFunctions* kr_pdf_functions();
