#include "formats/printed_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fmt/format.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "family/person_names.h"

namespace kr {
namespace {

// The printer's own grid: 10 characters and 6 lines to the inch, 17 characters compressed.
constexpr double kPointsPerInch = 72.0;
constexpr double kColumn_pt = kPointsPerInch / 10.0;
constexpr double kRow_pt = kPointsPerInch / 6.0;
constexpr double kCompressedScale = 10.0 / 17.0;
// The monospaced faces the Debian fonts give; fontconfig fills in any script they lack.
constexpr const char* kFontFamilies = "DejaVu Sans Mono, Noto Sans Mono, Liberation Mono, monospace";
// A face whose advance is 0.6 em fills the 1/10 inch column at this size.
constexpr double kFontSize_pt = kColumn_pt / 0.602;
constexpr double kMarginFontSize_pt = 9.0;

struct PrintedLine {
  std::string text;  // as the stream holds it, printer codes taken out
  bool compressed = false;
};

using PrintedPage = std::vector<PrintedLine>;

// A code sequence switches print only when it holds a control byte: printable codes would
// stand for letters of the report as well.
std::string CodeSequence(const std::array<uint8_t, 5>& codes, int16_t count,
                         const RunSettings& settings) {
  if (settings.Compressed == 0 || count <= 0) return {};
  std::string sequence(reinterpret_cast<const char*>(codes.data()),
                       std::min<size_t>(static_cast<size_t>(count), codes.size()));
  const bool control = std::any_of(sequence.begin(), sequence.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20;
  });
  return control ? sequence : std::string();
}

// The pages up to each form feed; what follows the last one is the paper fed out.
std::vector<PrintedPage> SplitPages(std::string_view stream, const RunSettings& settings) {
  const std::string on = CodeSequence(settings.CompressOnCodes, settings.CompressOnCount, settings);
  const std::string off =
      CodeSequence(settings.CompressOffCodes, settings.CompressOffCount, settings);
  std::vector<PrintedPage> pages(1);
  PrintedLine line;
  bool compressed = false;
  bool line_started = false;
  const auto end_line = [&] {
    pages.back().push_back(std::move(line));
    line = PrintedLine{};
    line_started = false;
  };
  for (size_t i = 0; i < stream.size();) {
    if (!on.empty() && stream.substr(i).starts_with(on)) {
      compressed = true;
      i += on.size();
      continue;
    }
    if (!off.empty() && stream.substr(i).starts_with(off)) {
      compressed = false;
      i += off.size();
      continue;
    }
    const char c = stream[i++];
    if (!line_started) {
      line.compressed = compressed;
      line_started = true;
    }
    if (c == '\r' && i < stream.size() && stream[i] == '\n') {
      ++i;
      end_line();
    } else if (c == '\f') {
      // The form feed's line goes on at the top of the next page.
      const bool holds_text = !line.text.empty();
      if (holds_text) end_line();
      pages.emplace_back();
      line.compressed = compressed;
      line_started = false;
    } else {
      line.text += c;
    }
  }
  if (!line.text.empty()) end_line();
  const bool blank_end = std::all_of(pages.back().begin(), pages.back().end(),
                                     [](const PrintedLine& l) {
                                       return l.text.find_first_not_of(' ') == std::string::npos;
                                     });
  if (pages.size() > 1 && blank_end) pages.pop_back();
  return pages;
}

std::string FirstTextLine(const std::vector<PrintedPage>& pages) {
  for (const PrintedPage& page : pages) {
    for (const PrintedLine& line : page) {
      if (line.text.find_first_not_of(' ') != std::string::npos) return line.text;
    }
  }
  return {};
}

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
  Typesetter(cairo_t* cairo, TextCode texts)
      : cairo_(cairo), texts_(texts), layout_(pango_cairo_create_layout(cairo)) {
    text_font_.reset(pango_font_description_from_string(kFontFamilies));
    pango_font_description_set_absolute_size(text_font_.get(), kFontSize_pt * PANGO_SCALE);
    margin_font_.reset(pango_font_description_copy(text_font_.get()));
    pango_font_description_set_absolute_size(margin_font_.get(), kMarginFontSize_pt * PANGO_SCALE);
  }

  // One line of the stream at its row, from the left edge of the paper: the left margin is in
  // the line's own blanks.
  void Line(const PrintedLine& line, int row) {
    if (line.text.find_first_not_of(' ') == std::string::npos) return;
    cairo_save(cairo_);
    cairo_translate(cairo_, 0, row * kRow_pt);
    if (line.compressed) cairo_scale(cairo_, kCompressedScale, 1.0);
    Show(TextAsUtf8(texts_, line.text), text_font_.get());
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
  TextCode texts_;
  Owned<PangoLayout> layout_;
  Owned<PangoFontDescription> text_font_;
  Owned<PangoFontDescription> margin_font_;
  int missing_glyphs_ = 0;
};

}  // namespace

TypesetReport TypesetPrinterStream(std::string_view stream, const RunSettings& settings,
                                   TextCode texts) {
  TypesetReport result;
  const std::vector<PrintedPage> pages = SplitPages(stream, settings);
  const std::string heading = TextAsUtf8(texts, FirstTextLine(pages));
  const std::string trimmed_heading = heading.substr(std::min(heading.find_first_not_of(' '),
                                                              heading.size()));
  // Odd settings (no paper height, lines wider than the paper) still lose no line.
  size_t widest = static_cast<size_t>(std::max<int16_t>(settings.PaperWidth, 1));
  size_t tallest = static_cast<size_t>(std::max<int16_t>(settings.PaperHeight, 1));
  for (const PrintedPage& page : pages) {
    tallest = std::max(tallest, page.size());
    for (const PrintedLine& line : page) {
      const double scale = line.compressed ? kCompressedScale : 1.0;
      // A character of UTF-8 takes one column however many bytes it has.
      const size_t columns =
          texts == TextCode::Utf8
              ? static_cast<size_t>(std::count_if(line.text.begin(), line.text.end(),
                                                  [](char c) { return (c & 0xC0) != 0x80; }))
              : line.text.size();
      widest = std::max(widest, static_cast<size_t>(columns * scale + 0.999));
    }
  }
  const double width_pt = widest * kColumn_pt;
  const double height_pt = tallest * kRow_pt;
  Owned<cairo_surface_t> surface(
      cairo_pdf_surface_create_for_stream(AppendTo, &result.pdf, width_pt, height_pt));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, trimmed_heading.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "kinrel");
  Owned<cairo_t> cairo(cairo_create(surface.get()));
  cairo_set_source_rgb(cairo.get(), 0, 0, 0);
  Typesetter typesetter(cairo.get(), texts);
  const int top = std::max<int16_t>(settings.TopMargin, 0);
  const int bottom = std::max<int16_t>(settings.BottomMargin, 0);
  for (size_t p = 0; p < pages.size(); ++p) {
    for (size_t row = 0; row < pages[p].size(); ++row) {
      typesetter.Line(pages[p][row], static_cast<int>(row));
    }
    if (p > 0 && top > 0 && !trimmed_heading.empty()) {
      typesetter.MarginNote(trimmed_heading, width_pt, top / 2.0);
    }
    if (bottom > 0) {
      typesetter.MarginNote(fmt::format("Page {} of {}", p + 1, pages.size()), width_pt,
                            tallest - bottom / 2.0);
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
  result.pages = static_cast<int>(pages.size());
  result.missing_glyphs = typesetter.missing_glyphs();
  return result;
}

std::string MissingGlyphsNote(int missing_glyphs) {
  if (missing_glyphs == 0) return {};
  return fmt::format("{} {} no installed font has {} drawn as the missing-glyph box",
                     missing_glyphs, missing_glyphs == 1 ? "letter" : "letters",
                     missing_glyphs == 1 ? "is" : "are");
}

}  // namespace kr
