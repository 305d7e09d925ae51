#pragma once
// Key input for the rest of the system: one 16-bit key code per key, the character code for
// ordinary keys and scan code x 256 for extended keys (F1 = 15104, Up = 18432).
#include <cstdint>
#include <string>

namespace kr {

// The next waiting key, removed from the buffer; 0 at once when none is waiting.
uint16_t PollKey();
// Waits for a key and returns its code, never 0.
uint16_t WaitKey();
// Up to three digits, echoed at the cursor; Enter ends early; other keys beep. The result is
// empty or exactly three digits (leading zeros added).
void ReadCodeDigits(std::string& digits);

}  // namespace kr
