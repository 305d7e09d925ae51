// kinrel --relation and --format as a script uses them, on a copy of the demo database: the exit
// statuses, the JSON of a report against the report file, the JSON, DOT and SVG of a relation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/kinrel_process.h"
#include "common/temp_directory.h"

namespace kr {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Each test gets a fresh fixture, so a change of permissions or a file left behind in one copy of
// the database cannot reach another test. Kinrel runs the program on that copy, and the tests
// judge it from outside, by exit status, standard output and standard error.
class RelationCommandTest : public ::testing::Test {
 protected:
  // The three files only: other tests may be running reports in the demo directory meanwhile.
  RelationCommandTest() {
    // create_directory makes one level only. That is enough because dir_ is a member, constructed
    // before this body runs.
    fs::create_directory(Database());
    for (const char* name : {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT"}) {
      fs::copy_file(fs::path(KR_EXAMPLES_DIR) / "demo" / name, fs::path(Database()) / name);
    }
  }
  std::string Database() const { return dir_.path() + "/demo"; }
  // The list is taken by value because the database directory is appended to it, after the test's
  // own options.
  test::Finished Kinrel(std::vector<std::string> args) {
    args.push_back(Database());
    return test::RunKinrel(dir_, args);
  }

  test::TempDirectory dir_;
};

TEST_F(RelationCommandTest, StatusesSayWhetherBIsInTheReportAndWhyNoAnswerCameOut) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // a part of standard output, or of standard error when the status is 2
  };
  const std::vector<Case> cases = {
      {{"--relation", "1", "13"}, 0, "In the report of RIN 1: Grand Nieces and Nephews, code gn"},
      {{"--relation", "1", "55"}, 1, "RIN 55 is not in the report of RIN 1."},
      {{"--relation", "13", "1"}, 0, "Grand Aunts and Uncles, code gu"},
      {{"--relation", "1", "1"}, 2, "RIN 1 is asked for twice"},
      {{"--relation", "1", "59"}, 2, "RIN 59 is a deleted record"},
      {{"--relation", "1", "999"}, 2, "RIN 999 is not in this database"},
      // The second person forgotten: the database is not taken for them.
      {{"--relation", "1"}, 2,
       "\" is the database, so the second person is missing\nUsage: kinrel --relation A B"},
      {{"--relation", "1", "13", "--report", "1"}, 2, "kinrel: --report excludes --relation"},
      {{"--report", "1", "--format", "dot"}, 2, "draw a --relation"},
      {{"--report", "1", "--format", "xml"}, 2, "--format"},
      {{"--report", "1", "--format", "json", "--printer", "/dev/null"}, 2, "not to a printer"},
  };
  for (const Case& c : cases) {
    const test::Finished run = Kinrel(c.args);
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE((c.status == 2 ? run.err : run.out).find(c.out), std::string::npos)
        << run.out << run.err;
    EXPECT_TRUE(test::ReportFilesLeft(Database()).empty());
  }
}

// Person lines of the report file: six places of RIN, ".  ", the name and years.
struct ListedPerson {
  int rin;
  std::string text;
  // Lets EXPECT_EQ compare whole vectors, so a missing, extra or misplaced person fails as surely
  // as a wrong name.
  bool operator==(const ListedPerson&) const = default;
};

// A real read-only directory, where the user is not root; refused file calls stand for one in
// unwritable_database_test.
TEST_F(RelationCommandTest, AReadOnlyDatabaseDirectoryIsAnsweredAndLeftAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory";
  fs::permissions(Database(), fs::perms::all, fs::perm_options::remove);
  fs::permissions(Database(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::add);
  const test::Finished run = Kinrel({"--relation", "1", "13"});
  const test::Finished report = Kinrel({"--report", "1"});
  fs::permissions(Database(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_LE(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("Index of Names"), std::string::npos);
  EXPECT_TRUE(test::ReportFilesLeft(Database()).empty());
}

// The same report is made twice, as text and as JSON. The text is taken apart into persons,
// section titles and index lines, the JSON is put together into strings of the same form, and the
// lists are compared in order.
TEST_F(RelationCommandTest, TheJsonOfAReportHoldsThePersonsSectionsAndIndexOfTheReportFile) {
  ASSERT_EQ(Kinrel({"--report", "1", "--output", dir_.path() + "/report.txt"}).status, 0);
  const test::Finished json_run = Kinrel({"--report", "1", "--format", "json"});
  ASSERT_EQ(json_run.status, 0) << json_run.err;
  const Json report = Json::parse(json_run.out);

  std::vector<ListedPerson> in_file;
  std::vector<std::string> titles_in_file;
  std::vector<std::string> index_in_file;
  std::istringstream lines(dir_.Read("report.txt"));
  bool in_index = false;
  for (std::string line; std::getline(lines, line);) {
    // getline takes off only the line feed; a carriage return left at the end would make every
    // comparison with the JSON fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Asked first because the index runs to the end of the file: after its heading each line that
    // is not blank belongs to it, whatever it looks like.
    if (in_index) {
      if (!line.empty()) index_in_file.push_back(line);
    } else if (line.find("Index of Names") != std::string::npos) {
      in_index = true;
    } else if (line.size() > 9 && line.compare(6, 3, ".  ") == 0) {
      // The size is tested first, as compare throws when it starts past the end. A line "    13.
      // Lily FOX (1995-)" gives 13, stoi skipping the blanks, and the text from column 9 on, "Lily
      // FOX (1995-)".
      in_file.push_back({std::stoi(line.substr(0, 6)), line.substr(9)});
    } else if (line.rfind("There are ", 0) == 0) {
      titles_in_file.push_back(line);
    }
  }
  std::vector<ListedPerson> in_json;
  std::vector<std::string> titles_in_json;
  for (const Json& section : report["sections"]) {
    titles_in_json.push_back("There are " + std::to_string(section["count"].get<int>()) + " " +
                             section["title"].get<std::string>());
    for (const Json& person : section["persons"]) {
      const std::string years = person["years"];
      // A person without years has no parentheses in the report file, so none are added here.
      in_json.push_back({person["rin"].get<int>(), person["name"].get<std::string>() +
                                                       (years.empty() ? "" : " (" + years + ")")});
    }
  }
  std::vector<std::string> index_in_json;
  for (const Json& entry : report["index"]) index_in_json.push_back(entry["line"]);
  EXPECT_EQ(in_json, in_file);
  EXPECT_EQ(titles_in_json, titles_in_file);
  EXPECT_EQ(index_in_json, index_in_file);
  EXPECT_NE(dir_.Read("report.txt").find(report["heading"].get<std::string>()), std::string::npos);
  EXPECT_TRUE(report["index"][0]["code"].is_string());
  EXPECT_EQ(report["sections"][0]["persons"][0]["code"], "w");
}

// Several reports are one JSON array in the order they ran, whether they come from --report or
// a RIN file, skipped entries left out, to standard output or the report file; one --report is
// the report's own object.
TEST_F(RelationCommandTest, SeveralReportsAsJsonAreOneArray) {
  const auto headings = [](const Json& reports) {
    std::vector<int> rins;
    for (const Json& report : reports) rins.push_back(report["starting"]["rin"].get<int>());
    return rins;
  };
  const test::Finished two = Kinrel({"--report", "1", "--report", "13", "--format", "json"});
  ASSERT_EQ(two.status, 0) << two.err;
  const Json both = Json::parse(two.out);
  ASSERT_TRUE(both.is_array());
  EXPECT_EQ(headings(both), (std::vector<int>{1, 13}));

  dir_.Write("rins.txt", "13 999 x 2\n");
  const test::Finished listed = Kinrel({"--rin-file", dir_.path() + "/rins.txt", "--format",
                                        "json", "--output", dir_.path() + "/reports.json"});
  EXPECT_EQ(listed.status, 1);  // two entries skipped
  EXPECT_EQ(headings(Json::parse(dir_.Read("reports.json"))), (std::vector<int>{13, 2}));

  dir_.Write("none.txt", "999\n");
  const test::Finished none = Kinrel({"--rin-file", dir_.path() + "/none.txt", "--format", "json"});
  EXPECT_EQ(Json::parse(none.out), Json::array());

  const test::Finished one = Kinrel({"--report", "1", "--format", "json"});
  EXPECT_TRUE(Json::parse(one.out).is_object());
}

TEST_F(RelationCommandTest, ARelationAsJsonDotAndSvg) {
  const test::Finished json_run = Kinrel({"--relation", "1", "60", "--format", "json"});
  ASSERT_EQ(json_run.status, 0) << json_run.err;
  const Json relation = Json::parse(json_run.out);
  EXPECT_EQ(relation["section"], "First Cousins Once Removed by marriage");
  EXPECT_EQ(relation["code"], "1c1r(m)");
  EXPECT_TRUE(relation["blood"].empty());
  ASSERT_EQ(relation["marriage"].size(), 1u);
  const Json& way = relation["marriage"][0];
  EXPECT_EQ(way["spouse_of"], "b");
  EXPECT_EQ(way["line_a"], Json::parse("[1, 2, 17, 33]"));
  EXPECT_EQ(way["line_b"], Json::parse("[60, 38, 36, 33]"));
  EXPECT_EQ(way["common"], Json::parse("[33, 34]"));
  EXPECT_EQ(way["relationship"], "wife of first cousin once removed");
  EXPECT_EQ(way["reverse"], "husband's first cousin once removed");
  EXPECT_EQ(relation["persons"]["60"]["name"], "Lucy YATES");

  // A step-sister: the daughter of the father's second wife by her first marriage.
  const Json step = Json::parse(Kinrel({"--relation", "1", "7", "--format", "json"}).out);
  EXPECT_EQ(step["section"], "Step-Siblings");
  ASSERT_EQ(step["marriage"].size(), 1u);
  EXPECT_EQ(step["marriage"][0]["spouse_of"], "b_parent");
  EXPECT_EQ(step["marriage"][0]["spouse"], 2);
  EXPECT_EQ(step["marriage"][0]["line_b"], Json::parse("[7, 4, 2]"));
  EXPECT_EQ(step["marriage"][0]["relationship"], "stepsister");
  const test::Finished step_dot = Kinrel({"--relation", "1", "7", "--format", "dot"});
  EXPECT_NE(step_dot.out.find("p2 -> p4 [dir=none, style=dashed"), std::string::npos)
      << step_dot.out;
  EXPECT_NE(step_dot.out.find("p4 -> p7;"), std::string::npos);

  const Json unrelated = Json::parse(Kinrel({"--relation", "1", "55", "--format", "json"}).out);
  EXPECT_TRUE(unrelated["section"].is_null());
  EXPECT_TRUE(unrelated["code"].is_null());

  const test::Finished dot = Kinrel({"--relation", "1", "13", "--format", "dot"});
  EXPECT_EQ(dot.status, 0);
  EXPECT_NE(dot.out.find("label=\"How Lily FOX (RIN 13) is related to Thomas Edward ASHWORTH "
                         "(RIN 1): great-niece\";"),
            std::string::npos)
      << dot.out;
  // One face for title, boxes and lines; a spouse on the partner's level.
  EXPECT_EQ(test::Count(dot.out, "fontname=\"DejaVu Sans\""), 3u) << dot.out;
  EXPECT_EQ(dot.out.find("Helvetica"), std::string::npos);
  EXPECT_NE(step_dot.out.find("{ rank=same; p2 -> p4"), std::string::npos) << step_dot.out;
  // A couple's children hang from the point between them, so no two lines cross.
  const test::Finished couple = Kinrel({"--relation", "1", "60", "--format", "dot"});
  for (const char* line : {"{ rank=same; p33 -> m33_34 -> p34", "m33_34 -> p17;", "m33_34 -> p36;",
                           "{ rank=same; p38 -> p60"}) {
    EXPECT_NE(couple.out.find(line), std::string::npos) << line << "\n" << couple.out;
  }
  EXPECT_EQ(couple.out.find("p33 -> p17;"), std::string::npos) << couple.out;
  EXPECT_NE(dot.out.find("p13 [label=\"Lily FOX\\n1995-\\nRIN 13\", penwidth=3"),
            std::string::npos)
      << dot.out;
  EXPECT_NE(dot.out.find("p10 -> p13;"), std::string::npos);

  const test::Finished svg = Kinrel({"--relation", "1", "13", "--format", "svg"});
  EXPECT_EQ(svg.status, 0) << svg.err;
  EXPECT_NE(svg.out.find("<svg"), std::string::npos);
  EXPECT_NE(svg.out.find("Lily FOX"), std::string::npos);

  // The text answer and the picture in one page.
  const test::Finished page = Kinrel({"--relation", "1", "13", "--format", "html"});
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_TRUE(page.out.starts_with("<!DOCTYPE html>\n<html lang=\"en\">")) << page.out;
  EXPECT_NE(page.out.find("<h1>How RIN 13 is related to RIN 1</h1>"), std::string::npos);
  EXPECT_NE(page.out.find("<figure><svg"), std::string::npos);
  EXPECT_EQ(page.out.find("<?xml"), std::string::npos);

  // Without Graphviz the picture is refused with a word on what is missing.
  const std::string path = std::getenv("PATH");
  setenv("PATH", (dir_.path() + "/nowhere").c_str(), 1);
  const test::Finished no_dot = Kinrel({"--relation", "1", "13", "--format", "svg"});
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(no_dot.status, 2);
  EXPECT_NE(no_dot.err.find("dot program is not installed (Debian package graphviz)"),
            std::string::npos)
      << no_dot.err;
  EXPECT_TRUE(no_dot.out.empty());
}

}  // namespace
}  // namespace kr
