#include "formats/printed_pdf.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "family/person_names.h"
#include "formats/pdf_functions.h"
#include "platform/trusted_module.h"

namespace kr {
namespace {

// Compressed print: 17 characters to the inch where 10 are otherwise.
constexpr double kCompressedScale = 10.0 / 17.0;

struct LoadedModule {
  const PdfFunctions* functions = nullptr;
  std::string problem;
};

const LoadedModule& PdfModule() {
  static const LoadedModule loaded = [] {
    LoadedModule module;
    using Entry = const PdfFunctions* (*)();
    const Result<void*> entry =
        LoadTrustedModule(KR_PDF_MODULE, KR_PDF_MODULE_DIR, KR_BUILD_TREE, "kr_pdf_functions");
    if (entry) {
      module.functions = reinterpret_cast<Entry>(*entry.value)();
    } else {
      module.problem = entry.problem.Whole();
    }
    return module;
  }();
  return loaded;
}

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

}  // namespace

TypesetReport TypesetPrinterStream(std::string_view stream, const RunSettings& settings,
                                   TextCode texts) {
  TypesetReport result;
  const std::vector<PrintedPage> pages = SplitPages(stream, settings);
  const std::string heading = TextAsUtf8(texts, FirstTextLine(pages));
  PdfLayout layout;
  layout.heading = heading.substr(std::min(heading.find_first_not_of(' '), heading.size()));
  layout.top_margin = std::max<int16_t>(settings.TopMargin, 0);
  layout.bottom_margin = std::max<int16_t>(settings.BottomMargin, 0);
  // Odd settings (no paper height, lines wider than the paper) still lose no line.
  size_t widest = static_cast<size_t>(std::max<int16_t>(settings.PaperWidth, 1));
  size_t tallest = static_cast<size_t>(std::max<int16_t>(settings.PaperHeight, 1));
  std::vector<std::vector<PdfLine>> utf8_pages;
  utf8_pages.reserve(pages.size());
  for (const PrintedPage& page : pages) {
    tallest = std::max(tallest, page.size());
    std::vector<PdfLine>& lines = utf8_pages.emplace_back();
    lines.reserve(page.size());
    for (const PrintedLine& line : page) {
      lines.push_back({TextAsUtf8(texts, line.text), line.compressed});
      const double scale = line.compressed ? kCompressedScale : 1.0;
      // A character of UTF-8 takes one column however many bytes it has.
      const std::string& utf8 = lines.back().utf8;
      const auto columns = static_cast<size_t>(
          std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
      widest = std::max(widest, static_cast<size_t>(columns * scale + 0.999));
    }
  }
  layout.columns = static_cast<int>(widest);
  layout.rows = static_cast<int>(tallest);
  const LoadedModule& module = PdfModule();
  if (!module.functions) {
    result.problem = "the PDF module cannot be loaded: " + module.problem;
    return result;
  }
  PdfPages typeset = module.functions->typeset(utf8_pages, layout);
  result.problem = std::move(typeset.problem);
  if (!result.problem.empty()) return result;
  result.pdf = std::move(typeset.pdf);
  result.pages = static_cast<int>(pages.size());
  result.missing_glyphs = typeset.missing_glyphs;
  return result;
}

std::string MissingGlyphsNote(int missing_glyphs) {
  if (missing_glyphs == 0) return {};
  return fmt::format("{} {} no installed font has {} drawn as the missing-glyph box",
                     missing_glyphs, missing_glyphs == 1 ? "letter" : "letters",
                     missing_glyphs == 1 ? "is" : "are");
}

}  // namespace kr
