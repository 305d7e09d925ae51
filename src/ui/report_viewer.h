#pragma once
// Paging through a report after it has passed on the screen: the report's screen lines, kept in
// memory, shown 24 rows at a time with a hint on row 25. Up/Down move the current line, PgUp/PgDn
// a page, Home/End to either end, "/" finds a text (letter case and accents aside: "zielinski"
// finds Zieliński) and "n" the next match; the mouse wheel scrolls and a click makes a line the
// current one; Enter or Esc leaves.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

// The keys that open the viewer at the close of a report; any other key goes on as before.
bool IsReportViewerKey(uint16_t key);

// The keys that open the viewer, and action_hint when given, on the bottom row at the close of a
// report, where "Hit any key to quit" stood: nobody would find the viewer otherwise.
void ShowReportViewerKeys(std::string_view action_hint = {});

// A key the caller gives a meaning to, with the index of the current line; true when it took
// the key (it may have drawn its own screens: the viewer draws its page again).
using ReportViewerAction = std::function<bool(uint16_t key, size_t current_line)>;

// Shows lines (UTF-8 text; one wider than the screen goes on in the rows below it) from the
// last page, the last line current, and
// takes first_key as the user's first key. action_hint, when given, is added to the hint.
void ViewReportLines(const std::vector<std::string>& lines, uint16_t first_key,
                     std::string_view action_hint = {}, const ReportViewerAction& action = {});

}  // namespace kr
