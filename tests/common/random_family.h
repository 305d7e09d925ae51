#pragma once
// Seeded families for comparing the report with the in-memory reference: generation after
// generation of couples with remarriages, marriages missing a husband or a wife, children
// listed by two marriages, people of unknown sex, deleted records, wide sibships, cousins who
// marry each other; some with damaged links (loops, references past the end).
#include <cstdint>
#include <vector>

#include "paf/paf_writer.h"

namespace kr::test {

struct RandomFamily {
  PafRecords records;
  std::vector<int32_t> starting_rins;  // a few of every kind: the eldest, the youngest, others
};

RandomFamily MakeRandomFamily(uint32_t seed);

}  // namespace kr::test
