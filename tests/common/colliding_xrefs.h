#pragma once
// xrefs a hostile file could choose so that they all share one value of the standard library's
// string hash, for the tests and the benchmark of the keyed tables.
#include <cstddef>
#include <string>
#include <vector>

namespace kr::test {

// count xrefs of 17 bytes, "@", 15 printable letters other than "@", and "@"; empty where the
// standard library hashes strings otherwise than the one this was made for.
std::vector<std::string> XrefsOfOneStandardHash(size_t count);

}  // namespace kr::test
