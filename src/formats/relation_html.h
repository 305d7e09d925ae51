#pragma once
// How two people are related as one self-contained HTML page: the text answer and, below it,
// the picture drawn inline (no file beside the page).
#include <string>
#include <vector>

#include "family/family_tree.h"

namespace kr {

// title and lines: the picture's title and the text answer, written as texts; svg: the picture,
// or empty with why_no_picture said instead.
std::string RelationHtmlPage(const std::string& title, const std::vector<std::string>& lines,
                             TextCode texts, const std::string& svg,
                             const std::string& why_no_picture);

}  // namespace kr
