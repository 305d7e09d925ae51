#include "platform/terminal_presenter.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <thread>

#include "platform/cp437.h"
#include "platform/program_exit.h"
#include "platform/terminal_capabilities.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_keys.h"

namespace kr {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kOutputRefreshInterval = std::chrono::milliseconds(30);
// Short enough that Ctrl-C, which only sets a flag, ends the program without a noticeable
// delay.
constexpr int kInputWaitMs = 50;
// Esc must answer at once; escape sequences from a local terminal arrive well within this.
constexpr int kEscapeDelayMs = 25;
constexpr const char* kEnlargeMessage = "Please enlarge the terminal to at least 80 x 25";

// Line-drawing letters of the terminal's alternate character set for CP437 bytes 179-218, for
// terminals whose locale cannot show the Unicode box characters; double lines become single.
constexpr char kBoxLineLetters[] = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(sizeof(kBoxLineLetters) - 1 == 218 - 179 + 1);

// Other glyphs the alternate character set has, by their letters there.
struct NarrowGlyph {
  uint8_t byte;
  char letter;
};

constexpr NarrowGlyph kNarrowGlyphs[] = {
    {176, 'a'}, {177, 'a'}, {178, 'a'},                          // shades
    {219, '0'}, {220, '0'}, {221, '0'}, {222, '0'}, {223, '0'},  // blocks
    {24, '-'},  {25, '.'},  {26, '+'},  {27, ','},               // arrows
    {4, '`'},   {7, '~'},   {249, '~'}, {250, '~'}, {254, '~'},  // diamond, bullets
    {227, '{'}, {241, 'g'}, {242, 'z'}, {243, 'y'}, {248, 'f'},  // pi, plus-minus, >=, <=, degree
};

chtype NarrowGlyphOf(uint8_t byte) {
  if (byte >= 32 && byte < 127) return byte;
  if (byte == 0 || byte == 255) return ' ';
  if (byte >= 179 && byte <= 218) return NCURSES_ACS(kBoxLineLetters[byte - 179]);
  for (const auto& glyph : kNarrowGlyphs) {
    if (glyph.byte == byte) return NCURSES_ACS(glyph.letter);
  }
  return '?';
}

}  // namespace

struct TerminalState {
  SCREEN* terminal = nullptr;
  bool active = false;
  // Gives the terminal back when the program ends without returning here.
  std::optional<ExitCleanup> restore_at_exit;
  bool unicode = true;
  int colour_count = 0;
  // Colour pair of each terminal foreground and background, -1 until first needed.
  std::array<std::array<short, 16>, 16> pairs{};
  short next_pair = 1;
  int mouse_buttons = 0;
  bool left_down = false;
  bool right_down = false;
  std::deque<InputEvent> events;
  const VirtualScreen* screen = nullptr;  // the screen last given to Show
  std::optional<VirtualScreen> drawn;     // as last drawn; none: draw every cell next time
  int drawn_visibility = -1;
  int drawn_block = -1;
  Clock::time_point last_draw{};
  bool draw_held_back = false;
  bool too_small = false;
};

namespace {

// Whether the cursor was given a shape since curses started; read by the crash restore, which
// has no presenter to ask.
volatile std::sig_atomic_t g_cursor_shaped = 0;

short PairFor(TerminalState& state, int fg, int bg) {
  short& pair = state.pairs[fg][bg];
  if (pair >= 0) return pair;
  // Out of pairs, the terminal's default colours are the least wrong choice.
  if (state.next_pair >= COLOR_PAIRS || init_pair(state.next_pair, fg, bg) != OK) return 0;
  pair = state.next_pair++;
  return pair;
}

void DrawCell(TerminalState& state, int row, int column, const ScreenCell& cell) {
  const TerminalColours colours = TerminalColoursOf(cell.fg, cell.bg, state.colour_count);
  const attr_t attributes =
      (colours.bold ? A_BOLD : A_NORMAL) | (colours.reverse ? A_REVERSE : A_NORMAL);
  const short pair = state.colour_count > 0 ? PairFor(state, colours.fg, colours.bg) : 0;
  // The bottom-right cell of a terminal of exactly 80 x 25 reports an error for the wrap it
  // cannot do; the cell itself is drawn.
  if (state.unicode) {
    // The character in the cell before draws this one too.
    if (cell.ch == kWideRightHalf) return;
    const char32_t glyph = cell.ch == 0 ? U' ' : cell.ch;
    const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    cchar_t wide{};
    setcchar(&wide, text, attributes, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &wide);
  } else {
    const int byte = cell.ch == kWideRightHalf ? ' ' : UnicodeToCp437(cell.ch);
    mvaddch(row - 1, column - 1,
            NarrowGlyphOf(static_cast<uint8_t>(byte < 0 ? '?' : byte)) | attributes |
                COLOR_PAIR(pair));
  }
}

void DrawCursor(TerminalState& state, const VirtualScreen& screen) {
  const int visibility = screen.cursor_visible ? 1 : 0;
  if (visibility != state.drawn_visibility) {
    curs_set(visibility);
    state.drawn_visibility = visibility;
  }
  // Overwrite mode shows a cursor of more than the two bottom scan lines.
  const int block = screen.cursor_start_line <= 4 ? 1 : 0;
  if (visibility && block != state.drawn_block) {
    ShapeTerminalCursor(block);
    state.drawn_block = block;
    g_cursor_shaped = 1;
  }
  move(screen.cursor_row - 1, screen.cursor_column - 1);
}

void DrawScreen(TerminalState& state, const VirtualScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = CellOf(screen, row, column);
      if (state.drawn) {
        const ScreenCell& old = CellOf(*state.drawn, row, column);
        if (old.ch == cell.ch && old.fg == cell.fg && old.bg == cell.bg) continue;
      }
      DrawCell(state, row, column, cell);
    }
  }
  DrawCursor(state, screen);
  refresh();
  state.drawn = screen;
  state.last_draw = Clock::now();
  state.draw_held_back = false;
}

void DrawHeldBack(TerminalState& state) {
  if (state.draw_held_back && !state.too_small && state.screen != nullptr &&
      Clock::now() - state.last_draw >= kOutputRefreshInterval) {
    DrawScreen(state, *state.screen);
  }
}

void ShowEnlargeMessage(TerminalState& state) {
  curs_set(0);
  state.drawn_visibility = 0;
  erase();
  mvaddstr(0, 0, kEnlargeMessage);
  addstr(("\nThe terminal is now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".")
             .c_str());
  refresh();
}

// A resize can leave anything on the terminal, so everything is drawn again.
void TakeTerminalSize(TerminalState& state) {
  state.too_small = LINES < kScreenRows || COLS < kScreenColumns;
  state.drawn.reset();
  state.drawn_visibility = -1;
  state.drawn_block = -1;
  if (state.too_small) {
    ShowEnlargeMessage(state);
    return;
  }
  erase();
  clearok(curscr, TRUE);
  if (state.screen != nullptr) DrawScreen(state, *state.screen);
}

void QueueKey(TerminalState& state, PcKey key, char32_t character = 0) {
  // Keys typed while the screen cannot be seen are not the user's answer to anything.
  if (key.code == 0 || state.too_small) return;
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key_code = key.code;
  event.shift_state = key.shift_state;
  event.character = character;
  state.events.push_back(event);
}

void TakeMouseEvent(TerminalState& state) {
  MEVENT mouse{};
  if (getmouse(&mouse) != OK) return;
  // The wheel comes as presses of buttons 4 and 5, never released.
  if (mouse.bstate & (BUTTON4_PRESSED | BUTTON5_PRESSED)) {
    if (state.too_small) return;
    InputEvent event;
    event.kind = InputEvent::Kind::Mouse;
    event.left_down = state.left_down;
    event.right_down = state.right_down;
    event.wheel = mouse.bstate & BUTTON4_PRESSED ? -1 : 1;
    event.row = std::clamp(mouse.y + 1, 1, kScreenRows);
    event.column = std::clamp(mouse.x + 1, 1, kScreenColumns);
    state.events.push_back(event);
    return;
  }
  bool left = state.left_down;
  bool right = state.right_down;
  if (mouse.bstate & BUTTON1_PRESSED) left = true;
  if (mouse.bstate & BUTTON1_RELEASED) left = false;
  if (mouse.bstate & BUTTON3_PRESSED) right = true;
  if (mouse.bstate & BUTTON3_RELEASED) right = false;
  // Releases always pass, so that nobody waits for a button that is already up.
  if (state.too_small) {
    left = left && state.left_down;
    right = right && state.right_down;
  }
  if (left == state.left_down && right == state.right_down) return;
  state.left_down = left;
  state.right_down = right;
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.left_down = left;
  event.right_down = right;
  event.row = std::clamp(mouse.y + 1, 1, kScreenRows);
  event.column = std::clamp(mouse.x + 1, 1, kScreenColumns);
  state.events.push_back(event);
}

void ReadTerminal(TerminalState& state, int timeout_ms) {
  wtimeout(stdscr, timeout_ms);
  wint_t input = 0;
  const int kind = wget_wch(stdscr, &input);
  if (kind == ERR) return;
  if (kind == KEY_CODE_YES) {
    if (input == KEY_RESIZE) {
      TakeTerminalSize(state);
    } else if (input == KEY_MOUSE) {
      TakeMouseEvent(state);
    } else {
      QueueKey(state, PcKeyOfCursesKey(static_cast<int>(input)));
    }
    return;
  }
  const auto character = static_cast<char32_t>(input);
  QueueKey(state, PcKeyOfCharacter(character), TypedCharacter(character));
}

// Flow control (Ctrl-S would freeze the screen), the quit key (its signal would leave the
// terminal as curses set it) and literal-next (it would swallow the key after Ctrl-V) are
// taken from the terminal driver; the keys reach the program instead. Ctrl-C keeps its signal.
void SetTerminalDriverModes() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
}

void StartColours(TerminalState& state) {
  for (auto& row : state.pairs) row.fill(-1);
  if (!has_colors() || start_color() != OK) return;
  state.colour_count = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
  if (state.colour_count == 0) return;
  // Pair 0 is light grey on black, so that 8-colour terminals with 64 pairs hold every
  // combination.
  if (assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK)
    state.pairs[COLOR_WHITE][COLOR_BLACK] = 0;
}

void StartMouse(TerminalState& state) {
  // Presses and releases as they happen: the menu acts on the press and then waits for the
  // release, so curses must not fold them into clicks.
  mouseinterval(0);
  const mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                         BUTTON4_PRESSED | BUTTON5_PRESSED;
  if (mousemask(wanted, nullptr) != 0 && has_mouse()) state.mouse_buttons = 2;
}

// A UTF-8 locale that the environment names but the system lacks would leave the screen to the
// line-drawing fallback on a terminal that shows Unicode well; C.UTF-8 serves instead.
void ChooseCharacterLocale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) return;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string name(value);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos) {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    return;
  }
}

}  // namespace

TerminalPresenter::TerminalPresenter(std::unique_ptr<TerminalState> state)
    : state_(std::move(state)) {}

std::unique_ptr<TerminalPresenter> TerminalPresenter::Start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs(
        "kinrel: the menus need a terminal, but standard input or output is not one "
        "(--report runs without menus)\n",
        stderr);
    return nullptr;
  }
  // Before curses starts: it installs handlers of its own for signals still at their default.
  InstallInterruptHandlers();
  ChooseCharacterLocale();
  auto state = std::make_unique<TerminalState>();
  state->unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (TerminalCanShowMenus()) state->terminal = newterm(nullptr, stdout, stdin);
  if (state->terminal == nullptr) {
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == '\0') {
      std::fputs("kinrel: TERM is not set, so the menus cannot be shown\n", stderr);
    } else {
      std::fprintf(stderr,
                   "kinrel: the terminal \"%s\" (TERM) cannot show the menus; try TERM=xterm\n",
                   name);
    }
    return nullptr;
  }
  state->active = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  SetTerminalDriverModes();
  StartColours(*state);
  StartMouse(*state);
  BindExtraTerminalKeys();

  std::unique_ptr<TerminalPresenter> presenter(new TerminalPresenter(std::move(state)));
  TerminalPresenter* restorable = presenter.get();
  presenter->state_->restore_at_exit.emplace([restorable] { restorable->Restore(); });
  // After a crash the program's state cannot be trusted, but leaving the user's terminal in raw
  // mode on the alternate screen, or with the cursor shape of an editor's overwrite mode, is
  // worse.
  InstallCrashRestore([] {
    if (g_cursor_shaped) ResetTerminalCursorShape();
    endwin();
  });
  TakeTerminalSize(*presenter->state_);
  return presenter;
}

TerminalPresenter::~TerminalPresenter() {
  Restore();
  state_->restore_at_exit.reset();
}

void TerminalPresenter::Restore() {
  TerminalState& state = *state_;
  if (!state.active) return;
  state.active = false;
  if (g_cursor_shaped) ResetTerminalCursorShape();
  g_cursor_shaped = 0;
  curs_set(1);
  endwin();
  delscreen(state.terminal);
  state.terminal = nullptr;
}

void TerminalPresenter::Show(const VirtualScreen& screen, bool force) {
  TerminalState& state = *state_;
  if (!state.active) return;
  state.screen = &screen;
  if (!force && Clock::now() - state.last_draw < kOutputRefreshInterval) {
    state.draw_held_back = true;
    return;
  }
  if (state.too_small) return;
  DrawScreen(state, screen);
}

InputEvent TerminalPresenter::Poll() {
  TerminalState& state = *state_;
  if (!state.active) return {};
  DrawHeldBack(state);
  if (state.events.empty()) ReadTerminal(state, 0);
  if (state.events.empty()) return {};
  InputEvent event = state.events.front();
  state.events.pop_front();
  return event;
}

void TerminalPresenter::WaitForInput() {
  TerminalState& state = *state_;
  if (!state.active) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kInputWaitMs));
    return;
  }
  if (!state.events.empty()) return;
  DrawHeldBack(state);
  ReadTerminal(state, kInputWaitMs);
}

void TerminalPresenter::Bell() {
  if (state_->active) beep();
}

int TerminalPresenter::MouseButtons() { return state_->mouse_buttons; }

}  // namespace kr
