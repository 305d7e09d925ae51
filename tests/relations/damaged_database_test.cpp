// Reports over databases and directories that an earlier run, a copy or damage left in a bad
// state, as the fuzz runner found them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/temp_directory.h"
#include "common/family_builder.h"
#include "common/headless_presenter.h"
#include "relations/report_driver.h"
#include "report/report_files.h"

namespace kr {
namespace {

class DamagedDatabaseTest : public ::testing::Test {
 protected:
  void Write(const FamilyBuilder& family) {
    ASSERT_TRUE(family.Write(dir_.path()));
    settings_.DatabaseDirectory = dir_.dos();
    database_ = OpenDatabase(dir_.dos());
    TakeRecordCounts(database_, settings_);
    settings_.Destination = kToReportFile;
    settings_.OutputFile = dir_.dos() + "PRINT.DAT";
  }
  ReportEnd Report(int32_t rin) {
    return ReportRelatives(rin, database_, settings_, element_, block_).kind;
  }
  // Every file of the directory that is a report's own, whatever its letter case.
  std::vector<std::string> ReportFilesLeft() const {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::string upper = entry.path().filename().string();
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (std::string_view name : kReportFileNames) {
        if (upper == name) left.push_back(entry.path().filename().string());
      }
    }
    return left;
  }

  test::TempDirectory dir_;
  HeadlessPresenter presenter_;
  PresenterScope installed_{presenter_};
  PafDatabase database_;
  RunSettings settings_;
  IndividualRecord record_;
  ElementBuffer element_{};
  SupportBlock block_;
};

// Copies from disks of different habits can leave kr.idx beside KR.IDX: each spelling is one
// more file that the index would be appended to, or that would stay behind.
TEST_F(DamagedDatabaseTest, StaleReportFilesInSeveralLetterCasesAreAllRemovedAndNeverRead) {
  FamilyBuilder family;
  family.Marry(family.Person("John", "Smith", 'M'), family.Person("Mary", "Jones", 'F'));
  Write(family);
  for (const std::string name : {"KR.IDX", "Kr.Idx", "kr.idx", "CHILDREN.DAT", "children.dat"}) {
    dir_.Write(name, "STALE, Old - s\r\n 2 \r\n");
  }
  ASSERT_EQ(Report(1), ReportEnd::Made);
  const std::string report = dir_.Read("PRINT.DAT");
  EXPECT_NE(report.find("JONES, Mary"), std::string::npos);
  EXPECT_EQ(report.find("STALE"), std::string::npos) << report;
  EXPECT_EQ(ReportFilesLeft(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kr
