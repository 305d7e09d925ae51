#pragma once
// A large, deterministic population for benchmarks and for the tests that hold its reports
// fixed: founder couples, then generation after generation of children who marry across
// families, some of them twice. Every machine builds the same population for the same size.
#include <cstdint>

#include "paf/paf_writer.h"

namespace kr {

struct GeneratedPopulation {
  PafDatabasePlan plan;
  // A man two generations above the youngest: he has ancestors, cousins and descendants.
  int32_t well_connected = 0;
};

// RIN 1 is the first founder, the husband of marriage 1.
inline constexpr int32_t kFirstFounder = 1;

// Stops at size individuals.
GeneratedPopulation MakePopulation(int size);

// Gives every person a full date and a three-part place for birth and death, so that a GEDCOM
// file of the population is of a real tree's size.
void AddDatesAndPlaces(PafDatabasePlan& plan);

}  // namespace kr
