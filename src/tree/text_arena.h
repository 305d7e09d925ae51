#pragma once
// The one block of text a tree's records point into, filled as a file is read. Texts that
// recur (places, surnames, given names, dates) are stored once: a tree of a million people
// names a few thousand places.
#include <string>
#include <string_view>
#include <vector>

#include "tree/gedcom_tree.h"

namespace kr {

class TextArena {
 public:
  TextArena();
  // A text stored anew; one longer than a TreeText can say is cut at the last whole character
  // that fits.
  TreeText Add(std::string_view text);
  // The same text as an earlier Shared call, where there was one.
  TreeText Shared(std::string_view text);
  std::string Take() { return std::move(bytes_); }
  std::string_view View(TreeText text) const {
    return std::string_view(bytes_).substr(text.Offset(), text.Length());
  }

 private:
  void Grow();

  std::string bytes_;
  HashKey key_;
  std::vector<TreeText> slots_;  // an empty text marks a free slot
  size_t used_ = 0;
};

}  // namespace kr
