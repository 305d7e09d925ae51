#include "gedcom/gedcom_line_reader.h"

#include <gtest/gtest.h>

#include "gedcom_test_support.h"

namespace kr {
namespace {

// Every line of the text, from the pieces the reader gives: a record's level 0 line as its last
// piece left it (a continuation may extend it after its first piece), then its other lines.
std::vector<GedcomLine> AllLines(std::string_view text, bool conc_allowed, ImportLog& log) {
  std::vector<GedcomLine> lines;
  size_t head = 0;
  ReadGedcomLines(text, conc_allowed, log, [&](const std::vector<GedcomLine>& piece) {
    if (lines.empty() || lines[head].number != piece.front().number) {
      head = lines.size();
      lines.push_back(piece.front());
    } else {
      lines[head] = piece.front();
    }
    lines.insert(lines.end(), piece.begin() + 1, piece.end());
  }, [](const GedcomLine&, const GedcomLine&) { return true; });
  return lines;
}

struct LineCase {
  std::string text;
  bool readable;
  int level;
  std::string xref, tag, value;
};

TEST(GedcomLinesTest, LinesSplitIntoLevelXrefTagAndValue) {
  // One blank ends the tag and any further blank belongs to the value, as the CONC row shows. A
  // doubled @ in a value becomes a single one. Levels have at most two digits, so 12 is read and
  // 123 is not.
  const LineCase cases[] = {
      {"0 HEAD", true, 0, "", "HEAD", ""},
      {"0 @I12@ INDI", true, 0, "@I12@", "INDI", ""},
      {"1 NAME John /Smith/", true, 1, "", "NAME", "John /Smith/"},
      {"   2 DATE 1 JAN 1900", true, 2, "", "DATE", "1 JAN 1900"},
      {"2 CONC  text after a blank", true, 2, "", "CONC", " text after a blank"},
      {"1 EMAIL someone@@example.org", true, 1, "", "EMAIL", "someone@example.org"},
      {"1 _CUSTOM_1 x", true, 1, "", "_CUSTOM_1", "x"},
      {"12 TAG", true, 12, "", "TAG", ""},
      {"NAME John", false, 0, "", "", ""},
      {"1", false, 0, "", "", ""},
      {"1 @I1@", false, 0, "", "", ""},
      {"123 NAME x", false, 0, "", "", ""},
      {"1x NAME", false, 0, "", "", ""},
      {"1 NA-ME x", false, 0, "", "", ""},
      {"0 @@ INDI", false, 0, "", "", ""},
  };
  for (const LineCase& c : cases) {
    const std::optional<GedcomLine> line = ParseGedcomLine(c.text);
    ASSERT_EQ(line.has_value(), c.readable) << c.text;
    // An unreadable row has nothing more to compare; its remaining fields are fillers.
    if (!line) continue;
    EXPECT_EQ(line->level, c.level) << c.text;
    EXPECT_EQ(line->xref, c.xref) << c.text;
    EXPECT_EQ(line->tag, c.tag) << c.text;
    EXPECT_EQ(line->value, c.value) << c.text;
  }
}

TEST(GedcomLinesTest, EveryKindOfLineEndGivesTheSameLinesAndNumbers) {
  for (std::string end : {"\n", "\r\n", "\r"}) {
    std::string text = "0 HEAD" + end + end + "1 CHAR UTF-8" + end + "0 TRLR";
    ImportLog log;
    const std::vector<GedcomLine> lines = AllLines(text, true, log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].tag, "CHAR");
    EXPECT_EQ(lines[1].number, 3);  // the blank line counts
    EXPECT_EQ(lines[2].number, 4);
    EXPECT_TRUE(log.Entries().empty());
  }
  ImportLog log;
  const auto mixed = AllLines("0 HEAD\r\n1 CHAR UTF-8\r0 @I1@ INDI\n0 TRLR\r\n", true, log);
  ASSERT_EQ(mixed.size(), 4u);
  EXPECT_EQ(mixed[3].number, 4);
}

TEST(GedcomLinesTest, ContinuationsJoinTheLineTheyContinue) {
  ImportLog log;
  const auto lines = AllLines(
      "0 @N1@ NOTE First par\n1 CONC t\n1 CONT Second\n1 CONT\n0 TRLR\n", true, log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].value, "First part\nSecond\n");
  EXPECT_TRUE(log.Entries().empty());

  ImportLog version7;
  const auto joined = AllLines("0 @N1@ NOTE a\n1 CONC b\n1 CONT c\n", false, version7);
  EXPECT_EQ(joined[0].value, "ab\nc");
  ASSERT_EQ(version7.Entries().size(), 1u);
  EXPECT_EQ(version7.Entries()[0].kind, ImportLoss::Continuation);
  EXPECT_EQ(version7.Entries()[0].line, 2);

  ImportLog stray;
  const auto kept = AllLines("0 CONT nothing to continue\n0 TRLR\n", true, stray);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(stray.Entries()[0].kind, ImportLoss::Continuation);
}

TEST(GedcomLinesTest, ALineThatJumpsLevelsIsSkippedWithTheLinesBelowIt) {
  ImportLog log;
  const auto lines = AllLines(
      "0 @I1@ INDI\n1 BIRT\n3 DATE 1850\n4 TIME 12:00\n2 PLAC Leeds\n0 TRLR\n", true, log);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].tag, "PLAC");
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].kind, ImportLoss::LevelJump);
  EXPECT_EQ(log.Entries()[0].line, 3);
}

TEST(GedcomLinesTest, AMegabyteLineIsCutAndTheFileReadOn) {
  std::string text = "0 HEAD\n1 NOTE " + std::string(1 << 20, 'x') + "\n0 TRLR\n";
  ImportLog log;
  const auto lines = AllLines(text, true, log);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_LE(lines[1].value.size(), kLongestGedcomLine);
  EXPECT_EQ(lines[2].tag, "TRLR");
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].kind, ImportLoss::LineCut);
  EXPECT_EQ(log.Entries()[0].line, 2);
}

}  // namespace
}  // namespace kr
