/*
 * Hands on key codes from the platform's input, at once or after waiting, and builds a short digit
 * entry on the waiting call.
 */
#include "ui/keyboard.h"

#include "platform/input.h"
#include "platform/text_screen.h"

namespace kr {

uint16_t PollKey() { return TakeKey(); }

uint16_t WaitKey() { return BlockForKey(); }

void ReadCodeDigits(std::string& digits) {
  digits.clear();
  while (digits.size() < 3) {
    uint16_t key = WaitKey();
    if (key >= '0' && key <= '9') {
      digits += static_cast<char>(key);
      PrintText(std::string(1, static_cast<char>(key)));
    } else if (key == kKeyEnter) {
      break;
    } else {
      SoundBell();
    }
  }
  // A lone 7 becomes 007, but Enter alone leaves the string empty, not 000.
  if (!digits.empty()) digits.insert(0, 3 - digits.size(), '0');
}

}  // namespace kr
