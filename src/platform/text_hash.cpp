#include "platform/text_hash.h"

#include <bit>
#include <cstring>
#include <random>

namespace kr {
namespace {

struct SipState {
  uint64_t v0, v1, v2, v3;
  void Round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }
  void Take(uint64_t word) {
    v3 ^= word;
    Round();
    v0 ^= word;
  }
};

// Little-endian, as the algorithm reads its words.
uint64_t WordAt(const char* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

uint64_t TailAt(const char* bytes, size_t length) {
  uint64_t word = 0;
  for (size_t i = 0; i < length; ++i) word |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return word;
}

}  // namespace

HashKey RandomHashKey() {
  std::random_device device;
  auto draw = [&device] { return (uint64_t{device()} << 32) | device(); };
  return {draw(), draw()};
}

uint64_t KeyedHash(std::string_view bytes, HashKey key) {
  SipState state{0x736f6d6570736575ull ^ key.first, 0x646f72616e646f6dull ^ key.second,
                 0x6c7967656e657261ull ^ key.first, 0x7465646279746573ull ^ key.second};
  const size_t whole = bytes.size() / 8 * 8;
  for (size_t at = 0; at < whole; at += 8) state.Take(WordAt(bytes.data() + at));
  state.Take(TailAt(bytes.data() + whole, bytes.size() - whole) |
             (static_cast<uint64_t>(bytes.size()) << 56));
  state.v2 ^= 0xff;
  for (int round = 0; round < 3; ++round) state.Round();
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

uint64_t StableHash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace kr
