// Shows every input event the terminal presenter delivers on row 25, for looking at a terminal by
// hand and for the terminal tests, which run it inside tmux and send it keys, mouse bytes,
// resizes and signals; row 3 holds names in several scripts, wide characters among them. A
// character typed that code page 437 lacks is shown beside its key as "char" and its number.
// Exit status 3 when the terminal cannot show the menus.
//   q leaves, f fails as a fatal error does, o prints 3000 lines, h hides the cursor,
//   b and u show it as a block or an underline at row 10, column 20.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/cp437.h"
#include "platform/input.h"
#include "platform/presenter.h"
#include "platform/program_exit.h"
#include "platform/text_screen.h"

namespace {

void ShowEventLine(int count, const std::string& text) {
  kr::SetColours(15, 1);
  kr::LocateCursor(25, 1);
  kr::PrintText(fmt::format("{:<79}", fmt::format("event {} {}", count, text)));
}

void ActOnKey(uint16_t key) {
  if (key == 'f') kr::FailProgram("probe failure");
  if (key == 'o') {
    kr::LocateCursor(3, 1);
    for (int line = 1; line <= 3000; ++line) kr::PrintLine(fmt::format("output line {}", line));
  }
  if (key == 'h') kr::SetCursorVisible(false);
  if (key == 'b' || key == 'u') {
    kr::SetCursorVisible(true);
    kr::SetCursorShape(key == 'b' ? 1 : 6, 7);
    kr::LocateCursor(10, 20);
  }
}

}  // namespace

int main() {
  const std::unique_ptr<kr::Presenter> presenter =
      kr::StartPresenter(kr::PresenterKind::Terminal);
  if (!presenter) return 3;
  const kr::PresenterScope installed(*presenter);
  kr::SetColours(14, 4);
  kr::ClearScreen();
  kr::PrintLine(fmt::format("probe ready pid {} mouse {}", getpid(), presenter->MouseButtons()));
  kr::SetColours(7, 1);
  kr::PrintLine("\xDA\xC4\xBF\xB2\x82\xCD");
  kr::PrintUtf8("Zieliński 山田太郎 Ólafsdóttir Παπαδόπουλος");
  kr::LineEnd();
  kr::LocateCursor(24, 80);
  kr::PrintText("Z");
  int count = 0;
  kr::MouseState shown_mouse;
  for (;;) {
    if (kr::KeyWaiting()) {
      const uint16_t key = kr::TakeKey();
      const char32_t character = kr::TakenCharacter();
      const bool beyond_cp437 = character != 0 && kr::UnicodeToCp437(character) < 0;
      ShowEventLine(++count, beyond_cp437 ? fmt::format("key {} char {}", key,
                                                        static_cast<uint32_t>(character))
                                          : fmt::format("key {}", key));
      if (key == 'q') return 0;
      ActOnKey(key);
      continue;
    }
    const kr::MouseState mouse = kr::LastMouseState();
    if (const int notches = kr::TakeWheelNotches(); notches != 0) {
      ShowEventLine(++count, fmt::format("wheel {}", notches));
    }
    if (mouse.left_down != shown_mouse.left_down || mouse.right_down != shown_mouse.right_down) {
      shown_mouse = mouse;
      ShowEventLine(++count, fmt::format("mouse left {} right {} row {} column {}",
                                         mouse.left_down, mouse.right_down, mouse.row,
                                         mouse.column));
    }
    kr::BlockForInput();
  }
}
