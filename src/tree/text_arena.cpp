#include "tree/text_arena.h"

namespace kr {
namespace {

// Longer texts are seldom repeated, and looking them up would cost more than it saves.
constexpr size_t kLongestShared = 96;

std::string_view Fitting(std::string_view text) {
  if (text.size() <= TreeText::kLongestLength) return text;
  size_t length = TreeText::kLongestLength;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return text.substr(0, length);
}

}  // namespace

TextArena::TextArena() : key_(RandomHashKey()), slots_(1 << 12) {}

TreeText TextArena::Add(std::string_view text) {
  text = Fitting(text);
  if (text.empty() || bytes_.size() + text.size() > TreeText::kLongestOffset) return {};
  const TreeText stored(bytes_.size(), static_cast<uint32_t>(text.size()));
  bytes_.append(text);
  return stored;
}

TreeText TextArena::Shared(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > kLongestShared) return Add(text);
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t at = KeyedHash(text, key_) & mask;
  while (!slots_[at].Empty()) {
    if (View(slots_[at]) == text) return slots_[at];
    at = (at + 1) & mask;
  }
  const TreeText stored = Add(text);
  if (stored.Empty()) return stored;
  slots_[at] = stored;
  ++used_;
  return stored;
}

void TextArena::Grow() {
  std::vector<TreeText> old = std::move(slots_);
  slots_.assign(old.size() * 2, TreeText{});
  const size_t mask = slots_.size() - 1;
  for (const TreeText text : old) {
    if (text.Empty()) continue;
    size_t at = KeyedHash(View(text), key_) & mask;
    while (!slots_[at].Empty()) at = (at + 1) & mask;
    slots_[at] = text;
  }
}

}  // namespace kr
