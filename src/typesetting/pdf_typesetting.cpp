// The PDF module: pages of a printed report drawn with Cairo, the text shaped and its fonts
// chosen (and embedded) by Pango.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fmt/format.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf_functions.h"

namespace kr {
namespace {

// The printer's own grid: 10 characters and 6 lines to the inch, 17 characters compressed.
constexpr double kColumn_pt = 72.0 / 10.0;
constexpr double kRow_pt = 72.0 / 6.0;
constexpr double kCompressedScale = 10.0 / 17.0;
// The monospaced faces the Debian fonts give; fontconfig fills in any script they lack.
constexpr const char* kFontFamilies = "DejaVu Sans Mono, Noto Sans Mono, Liberation Mono, monospace";
// A face whose advance is 0.6 em fills the 1/10 inch column at this size.
constexpr double kFontSize_pt = kColumn_pt / 0.602;
constexpr double kMarginFontSize_pt = 9.0;

cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct CairoDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
template <typename T>
using Owned = std::unique_ptr<T, CairoDeleter>;

class Typesetter {
 public:
  explicit Typesetter(cairo_t* cairo) : cairo_(cairo), layout_(pango_cairo_create_layout(cairo)) {
    text_font_.reset(pango_font_description_from_string(kFontFamilies));
    pango_font_description_set_absolute_size(text_font_.get(), kFontSize_pt * PANGO_SCALE);
    margin_font_.reset(pango_font_description_copy(text_font_.get()));
    pango_font_description_set_absolute_size(margin_font_.get(), kMarginFontSize_pt * PANGO_SCALE);
  }

  // One line of the stream at its row, from the left edge of the paper: the left margin is in
  // the line's own blanks.
  void Line(const PdfLine& line, int row) {
    if (line.utf8.find_first_not_of(' ') == std::string::npos) return;
    cairo_save(cairo_);
    cairo_translate(cairo_, 0, row * kRow_pt);
    if (line.compressed) cairo_scale(cairo_, kCompressedScale, 1.0);
    Show(line.utf8, text_font_.get());
    cairo_restore(cairo_);
  }

  // A note centred on the page at the middle of a margin whose top is at row.
  void MarginNote(const std::string& utf8, double width_pt, double row) {
    pango_layout_set_font_description(layout_.get(), margin_font_.get());
    pango_layout_set_text(layout_.get(), utf8.data(), static_cast<int>(utf8.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout_.get(), &width, &height);
    cairo_move_to(cairo_, std::max(0.0, (width_pt - width / double(PANGO_SCALE)) / 2),
                  row * kRow_pt - height / double(PANGO_SCALE) / 2);
    pango_cairo_show_layout(cairo_, layout_.get());
    missing_glyphs_ += pango_layout_get_unknown_glyphs_count(layout_.get());
  }

  int missing_glyphs() const { return missing_glyphs_; }

 private:
  void Show(const std::string& utf8, const PangoFontDescription* font) {
    pango_layout_set_font_description(layout_.get(), font);
    pango_layout_set_text(layout_.get(), utf8.data(), static_cast<int>(utf8.size()));
    // The row's baseline where a printer puts it: the font's ascent below the top of the row,
    // scaled into the row so lines of other scripts keep to it too.
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    const double baseline = pango_layout_iter_get_baseline(iter) / double(PANGO_SCALE);
    pango_layout_iter_free(iter);
    cairo_move_to(cairo_, 0, kRow_pt * 0.8 - baseline);
    pango_cairo_show_layout(cairo_, layout_.get());
    missing_glyphs_ += pango_layout_get_unknown_glyphs_count(layout_.get());
  }

  cairo_t* cairo_;
  Owned<PangoLayout> layout_;
  Owned<PangoFontDescription> text_font_;
  Owned<PangoFontDescription> margin_font_;
  int missing_glyphs_ = 0;
};

PdfPages Typeset(const std::vector<std::vector<PdfLine>>& pages, const PdfLayout& layout) {
  PdfPages result;
  const double width_pt = layout.columns * kColumn_pt;
  Owned<cairo_surface_t> surface(cairo_pdf_surface_create_for_stream(
      AppendTo, &result.pdf, width_pt, layout.rows * kRow_pt));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, layout.heading.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "kinrel");
  Owned<cairo_t> cairo(cairo_create(surface.get()));
  cairo_set_source_rgb(cairo.get(), 0, 0, 0);
  Typesetter typesetter(cairo.get());
  for (size_t p = 0; p < pages.size(); ++p) {
    for (size_t row = 0; row < pages[p].size(); ++row) {
      typesetter.Line(pages[p][row], static_cast<int>(row));
    }
    if (p > 0 && layout.top_margin > 0 && !layout.heading.empty()) {
      typesetter.MarginNote(layout.heading, width_pt, layout.top_margin / 2.0);
    }
    if (layout.bottom_margin > 0) {
      typesetter.MarginNote(fmt::format("Page {} of {}", p + 1, pages.size()), width_pt,
                            layout.rows - layout.bottom_margin / 2.0);
    }
    cairo_show_page(cairo.get());
  }
  cairo.reset();
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    result.problem = cairo_status_to_string(cairo_surface_status(surface.get()));
    result.pdf.clear();
    return result;
  }
  result.missing_glyphs = typesetter.missing_glyphs();
  return result;
}

const PdfFunctions kFunctions{Typeset};

}  // namespace
}  // namespace kr

extern "C" __attribute__((visibility("default"))) const kr::PdfFunctions* kr_pdf_functions() {
  return &kr::kFunctions;
}
