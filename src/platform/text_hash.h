#pragma once
// The hashes of texts read from files. The tables that look such texts up (xrefs, shared
// texts) are filled from untrusted files, in which many texts of one hash would turn every
// look-up into a search of them all: their hash is keyed with a key drawn anew for each table,
// which no file can know. A hash that must be the same everywhere (names of files) is the stable one.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kr {

struct HashKey {
  uint64_t first = 0;
  uint64_t second = 0;
  bool operator==(const HashKey&) const = default;
};

// A key from the system's random source.
HashKey RandomHashKey();
// SipHash-1-3 of the bytes under the key.
uint64_t KeyedHash(std::string_view bytes, HashKey key);
// The hasher of a standard unordered container keyed by texts of a file: each container draws
// its own key.
struct KeyedTextHash {
  HashKey key = RandomHashKey();
  size_t operator()(std::string_view bytes) const { return KeyedHash(bytes, key); }
};
// FNV-1a: the same on every machine and every build.
uint64_t StableHash(std::string_view bytes);

}  // namespace kr
