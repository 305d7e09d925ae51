#include "report/run_settings.h"

#include "paf/database_readers.h"
#include "paf/paf_database.h"

namespace kr {

void TakeRecordCounts(const PafDatabase& database, RunSettings& settings) {
  settings.IndividualCount = ReadRecordCount(database, FileNameOf(DatabaseFile::Individuals));
  settings.MarriageCount = ReadRecordCount(database, FileNameOf(DatabaseFile::Marriages));
}

PafFamily PafTreeOf(const PafDatabase& database, const RunSettings& settings) {
  return PafFamily(database, settings.IndividualCount, settings.MarriageCount);
}

}  // namespace kr
