#include "gedcom/place_parts.h"

#include "gedcom/gedcom_line_reader.h"

namespace kr {

PlaceParts SplitPlace(std::string_view place) {
  PlaceParts result;
  if (Trimmed(place).empty()) return result;
  size_t part = 0;
  size_t start = 0;
  while (true) {
    const size_t comma = place.find(',', start);
    const std::string_view piece =
        Trimmed(place.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                     : comma - start));
    // An empty piece still takes its position: "Town, , State" leaves parts[1] empty and State in
    // parts[2].
    if (part < 3) {
      result.parts[part++] = std::string(piece);
    } else if (part == 3) {
      result.parts[3] = std::string(piece);
      ++part;
    } else {
      // From the fifth piece on, part stays at 4, so "A, B, C, D, E" ends with "D, E" in parts[3].
      result.parts[3] += ", ";
      result.parts[3] += piece;
      result.joined = true;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return result;
}

}  // namespace kr
