#include "ui/report_viewer.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "platform/cp437.h"
#include "platform/input.h"
#include "platform/text_screen.h"
#include "platform/unicode_text.h"
#include "ui/message_line.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

constexpr int kPageRows = kScreenRows - 1;
constexpr int kHintRow = kScreenRows;
constexpr size_t kLongestFind = 60;
// The current line stands out as the menus' highlighted item does.
constexpr int kCurrentFg = 0;
constexpr int kCurrentBg = 7;

// The viewer counts and moves by the report's lines; a line wider than the screen (a heading
// of long names) goes on in the rows below it, as it did while the report passed.
struct Viewer {
  const std::vector<std::string>& lines;
  size_t top = 0;
  size_t current = 0;
  std::string typed_text;  // the text to find as typed (UTF-8); empty before the first find
  std::string found_key;   // what the lines are searched for: letter case and accents aside
  std::string note;        // said on the hint row until the next key
};

// Where each screen row of a line starts, in bytes: a row holds what fits in the screen's width
// and breaks at a character, never inside a wide one.
std::vector<size_t> RowStarts(std::string_view line) {
  std::vector<size_t> starts{0};
  for (size_t at = 0;;) {
    const size_t fitting = std::max<size_t>(FittingBytes(line.substr(at), kScreenColumns), 1);
    if (at + fitting >= line.size()) break;
    at += fitting;
    starts.push_back(at);
  }
  return starts;
}

size_t RowsOf(const std::string& line) { return RowStarts(line).size(); }

// The rows the lines from first to last (both included) take.
size_t RowsBetween(const Viewer& viewer, size_t first, size_t last) {
  size_t rows = 0;
  for (size_t index = first; index <= last; ++index) rows += RowsOf(viewer.lines[index]);
  return rows;
}

// The top line of the last page: as many lines from the end as fill it.
size_t LastTop(const Viewer& viewer) {
  size_t top = viewer.lines.size();
  size_t rows = 0;
  while (top > 0 && rows + RowsOf(viewer.lines[top - 1]) <= kPageRows) {
    rows += RowsOf(viewer.lines[--top]);
  }
  return std::min(top, viewer.lines.size() - 1);
}

// The line a row of the page (from 1) shows, the top line's rows first; none past the last.
std::optional<size_t> LineAtRow(const Viewer& viewer, int row) {
  size_t rows = 0;
  for (size_t index = viewer.top; index < viewer.lines.size(); ++index) {
    rows += RowsOf(viewer.lines[index]);
    if (static_cast<size_t>(row) <= rows) return index;
  }
  return std::nullopt;
}

// The last line the page shows whole.
size_t LastLineShown(const Viewer& viewer) {
  size_t last = viewer.top;
  while (last + 1 < viewer.lines.size() && RowsBetween(viewer, viewer.top, last + 1) <= kPageRows) {
    ++last;
  }
  return last;
}

void KeepCurrentInSight(Viewer& viewer) {
  if (viewer.current < viewer.top) viewer.top = viewer.current;
  while (viewer.top < viewer.current &&
         RowsBetween(viewer, viewer.top, viewer.current) > kPageRows) {
    ++viewer.top;
  }
  viewer.top = std::min(viewer.top, LastTop(viewer));
}

// Cut or padded to the full width, so that nothing of a longer row printed there before remains.
std::string RowOf(std::string_view text) {
  std::string row(text.substr(0, kScreenColumns));
  row.resize(kScreenColumns, ' ');
  return row;
}

void PrintRow(int row, std::string_view text, int fg, int bg) {
  SetColours(fg, bg);
  LocateCursor(row, 1);
  PrintText(RowOf(text));
}

void PrintLineRow(int row, std::string_view line, int fg, int bg) {
  SetColours(fg, bg);
  LocateCursor(row, 1);
  PrintUtf8In(line, kScreenColumns);
}

void Draw(const Viewer& viewer, std::string_view action_hint) {
  size_t index = viewer.top;
  std::vector<size_t> starts;
  size_t part = 0;  // of the line's rows, the one this screen row shows
  for (int row = 1; row <= kPageRows; ++row) {
    const bool shown = index < viewer.lines.size();
    std::string_view text;
    if (shown) {
      if (part == 0) starts = RowStarts(viewer.lines[index]);
      text = std::string_view(viewer.lines[index]).substr(starts[part]);
    }
    const bool current = shown && index == viewer.current;
    PrintLineRow(row, text, current ? kCurrentFg : kNormalFg, current ? kCurrentBg : kNormalBg);
    if (shown && ++part == starts.size()) {
      ++index;
      part = 0;
    }
  }
  std::string hint = viewer.note;
  if (hint.empty()) {
    hint = "\x18\x19 PgUp PgDn Home End  / Find  n Next";
    if (!action_hint.empty()) hint += "  " + std::string(action_hint);
    hint += "  \x11\xC4\xD9 Go on";
  }
  const std::string position =
      fmt::format(" {}/{}", viewer.current + 1, viewer.lines.size());
  if (hint.size() + position.size() < kScreenColumns) {
    hint.resize(kScreenColumns - position.size(), ' ');
    hint += position;
  }
  PrintRow(kHintRow, hint, kMessageFg, kMessageBg);
}

// From the line after the current one, round to the start: the user goes on with "n" until the
// matches come back.
void FindNext(Viewer& viewer) {
  const size_t count = viewer.lines.size();
  for (size_t step = 1; step <= count; ++step) {
    const size_t index = (viewer.current + step) % count;
    if (SearchKey(viewer.lines[index]).find(viewer.found_key) != std::string::npos) {
      viewer.current = index;
      // A match off the page comes to its middle, with what leads up to it and follows it.
      if (index < viewer.top || index > LastLineShown(viewer)) {
        viewer.top = std::min(index > kPageRows / 2 ? index - kPageRows / 2 : 0, LastTop(viewer));
      }
      return;
    }
  }
  viewer.note = "Not found: " + Utf8ToCp437(viewer.typed_text);
  SoundBell();
}

void AskAndFind(Viewer& viewer) {
  PrintRow(kHintRow, "", kMessageFg, kMessageBg);
  LocateCursor(kHintRow, 1);
  SetCursorVisible(true);
  const std::string text = ReadUtf8Line("Find: ", kLongestFind);
  SetCursorVisible(false);
  if (text.empty()) return;
  viewer.typed_text = text;
  viewer.found_key = SearchKey(text);
  FindNext(viewer);
}

// Signed arithmetic lets a move above the first line stop at 0 where size_t would wrap round.
// There must be at least one line, or the upper bound would be -1.
void Move(Viewer& viewer, long lines) {
  const long last = static_cast<long>(viewer.lines.size()) - 1;
  const long moved = std::clamp(static_cast<long>(viewer.current) + lines, 0L, last);
  viewer.current = static_cast<size_t>(moved);
}

// The page moves under the current line, which stays on it: the wheel scrolls, as in other
// programs, instead of moving the highlight.
void ScrollBy(Viewer& viewer, long rows) {
  const long top = static_cast<long>(viewer.top) + rows;
  viewer.top = static_cast<size_t>(std::clamp(top, 0L, static_cast<long>(LastTop(viewer))));
  viewer.current = std::clamp(viewer.current, viewer.top, LastLineShown(viewer));
}

constexpr long kRowsPerNotch = 3;

// The next key; a turn of the wheel or a click on a line of the page is done here, and
// counts as no key (0).
uint16_t NextKey(Viewer& viewer, bool& button_was_down) {
  for (;;) {
    if (KeyWaiting()) return TakeKey();
    if (const int notches = TakeWheelNotches(); notches != 0) {
      ScrollBy(viewer, notches * kRowsPerNotch);
      return 0;
    }
    const MouseState mouse = LastMouseState();
    const bool pressed = mouse.left_down && !button_was_down;
    button_was_down = mouse.left_down;
    if (pressed && mouse.row <= kPageRows) {
      if (const std::optional<size_t> line = LineAtRow(viewer, mouse.row)) viewer.current = *line;
      return 0;
    }
    BlockForInput();
  }
}

// Page and current line shift by the same amount, so the highlight keeps its screen row until an
// end stops one of them: top 76 with current 99 becomes 52 with 75.
void PageBy(Viewer& viewer, long pages) {
  const long top = static_cast<long>(viewer.top) + pages * kPageRows;
  viewer.top = static_cast<size_t>(std::clamp(top, 0L, static_cast<long>(LastTop(viewer))));
  Move(viewer, pages * kPageRows);
}

}  // namespace

void ShowReportViewerKeys(std::string_view action_hint) {
  std::string keys = "\x18\x19 PgUp PgDn / Find";
  if (!action_hint.empty()) keys += "  " + std::string(action_hint);
  SetColours(kNormalFg, kNormalBg);
  BlankRow(kHintRow, kScreenColumns);
  LocateCursor(kHintRow, 25);
  PrintText(keys);
}

bool IsReportViewerKey(uint16_t key) {
  switch (key) {
    case kKeyUp:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown:
    case kKeyHome:
    case kKeyEnd:
    case '/':
      return true;
    default:
      return false;
  }
}

void ViewReportLines(const std::vector<std::string>& lines, uint16_t first_key,
                     std::string_view action_hint, const ReportViewerAction& action) {
  if (lines.empty()) return;
  Viewer viewer{lines, 0, 0, {}, {}, {}};
  viewer.current = lines.size() - 1;
  viewer.top = LastTop(viewer);
  const bool cursor_was_visible = Screen().cursor_visible;
  SetCursorVisible(false);
  // Turns of the wheel before the viewer opened were meant for nothing here.
  TakeWheelNotches();
  bool button_was_down = LastMouseState().left_down;
  for (uint16_t key = first_key;; key = NextKey(viewer, button_was_down)) {
    viewer.note.clear();
    switch (key) {
      case kKeyEnter:
      case kKeyEsc:
        SetColours(kNormalFg, kNormalBg);
        SetCursorVisible(cursor_was_visible);
        return;
      case kKeyUp: Move(viewer, -1); break;
      case kKeyDown: Move(viewer, 1); break;
      case kKeyPageUp: PageBy(viewer, -1); break;
      case kKeyPageDown: PageBy(viewer, 1); break;
      case kKeyHome: viewer.current = 0; break;
      case kKeyEnd: viewer.current = lines.size() - 1; break;
      case '/': AskAndFind(viewer); break;
      case 'n':
      case 'N':
        if (viewer.typed_text.empty()) {
          AskAndFind(viewer);
        } else {
          FindNext(viewer);
        }
        break;
      case 0: break;  // the mouse, done already
      default:
        if (action && action(key, viewer.current)) SetCursorVisible(false);
        break;
    }
    KeepCurrentInSight(viewer);
    Draw(viewer, action_hint);
  }
}

}  // namespace kr
