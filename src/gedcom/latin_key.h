#pragma once
// The ASCII letters of a UTF-8 text's Latin letters, for sorting it among others: Ó as O, Ł as
// L, Œ as OE; letters of other scripts stay as they are. ASCII is its own key.
#include <string>
#include <string_view>

namespace kr {

// Each Latin letter beyond ASCII as its ASCII letters; any other character, or every one when
// the Unicode module cannot be loaded, as it is.
std::string LatinAsciiKey(std::string_view utf8);

}  // namespace kr
