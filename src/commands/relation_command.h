#pragma once
// kinrel --relation A B [DIR]: how B is related to A, as text, JSON, a Graphviz graph or SVG.
#include <string>

#include "formats/output_format.h"

namespace kr {

struct RelationRequest {
  std::string a;          // as given: a RIN
  std::string b;
  std::string directory;  // database directory as given
  OutputFormat format = OutputFormat::Text;
  int lock_wait_seconds = 60;  // while another report uses the database directory
};

// 0 when B is in A's report, 1 when it is not (the ways are still told), 2 when the question
// cannot be answered (no database, a RIN that is none of it or a deleted record, the same
// person twice, work files that cannot be written, another report holding the directory past
// the wait).
int RunRelationCommand(const RelationRequest& request);

}  // namespace kr
