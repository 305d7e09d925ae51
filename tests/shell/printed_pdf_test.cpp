// The printed stream typeset as PDF: a page for each form feed, every script drawn, and a
// letter that no installed font has counted.
#include "formats/printed_pdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "formats/print_queue.h"

namespace kr {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(PrintedPdfTest, EveryFormFeedEndsAPageAndTheFeedOutAtTheEndMakesNone) {
  RunSettings settings;
  const std::string page = "\r\n\r\n      Relatives of A (1)  01-02-2027\r\n   1.  A\r\n";
  for (int feeds : {1, 3}) {
    std::string stream;
    for (int i = 0; i < feeds; ++i) stream += page + "\f\r\n";
    const TypesetReport typeset = TypesetPrinterStream(stream, settings);
    ASSERT_TRUE(typeset.problem.empty()) << typeset.problem;
    EXPECT_EQ(typeset.pages, feeds);
    EXPECT_TRUE(typeset.pdf.starts_with("%PDF-"));
    EXPECT_EQ(Count(typeset.pdf, "/Type /Page\n") + Count(typeset.pdf, "/Type /Page "),
              static_cast<size_t>(feeds));
    // The monospaced face goes with the file.
    EXPECT_NE(typeset.pdf.find("FontFile2"), std::string::npos);
    EXPECT_EQ(typeset.missing_glyphs, 0);
  }
}

// Names of a tree held as written come in UTF-8: Greek, Cyrillic, Hebrew, Arabic, Devanagari and
// Chinese are drawn by the fonts the Debian packages give; U+0378, which no script has, is not.
TEST(PrintedPdfTest, EveryScriptIsDrawnAndALetterNoFontHasIsCounted) {
  RunSettings settings;
  const std::string names =
      "   1.  \u0391\u03b8\u03b7\u03bd\u03ac \u0410\u043d\u043d\u0430 \u05e9\u05e8\u05d4 "
      "\u0644\u064a\u0644\u0649 \u0905\u0928\u093f\u0924\u093e \u674e\u660e\r\n";
  const TypesetReport drawn = TypesetPrinterStream(names + "\f\r\n", settings, TextCode::Utf8);
  ASSERT_TRUE(drawn.problem.empty()) << drawn.problem;
  EXPECT_EQ(drawn.missing_glyphs, 0);
  const TypesetReport boxed =
      TypesetPrinterStream("   2.  A\u0378B\r\n\f\r\n", settings, TextCode::Utf8);
  EXPECT_EQ(boxed.missing_glyphs, 1);
  EXPECT_EQ(MissingGlyphsNote(1), "1 letter no installed font has is drawn as the missing-glyph box");
  EXPECT_EQ(MissingGlyphsNote(0), "");
}

// A queue that does not take the report says so in lp's own words, short enough for the bottom
// row; without lp the message says what is missing.
TEST(PrintedPdfTest, AQueueThatCannotTakeTheReportSaysWhy) {
  const std::string path = std::getenv("PATH");
  setenv("PATH", "/nonexistent", 1);
  const QueueOutcome without_lp = QueuePdf("%PDF-1.5\n", "Relatives report");
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(without_lp.kind, QueueEnd::NoLpProgram);
  EXPECT_EQ(without_lp.problem.Whole(), "the print queue's lp program is not installed");
  if (std::system("command -v lp >/dev/null 2>&1") != 0) GTEST_SKIP() << "no lp (cups-client)";
  setenv("CUPS_SERVER", "127.0.0.1:1", 1);
  const QueueOutcome refused = QueuePdf("%PDF-1.5\n", "Relatives report");
  unsetenv("CUPS_SERVER");
  const std::string problem = refused.problem.Whole();
  EXPECT_EQ(refused.kind, QueueEnd::Refused);
  EXPECT_TRUE(problem.starts_with("lp refused the report: ")) << problem;
  EXPECT_EQ(problem.find("Error - "), std::string::npos) << problem;
  EXPECT_NE(problem.back(), '.') << problem;
}

}  // namespace
}  // namespace kr
