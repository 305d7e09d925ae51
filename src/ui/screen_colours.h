#pragma once
// The colours of the shell's screens, constant for the whole run.
namespace kr {

inline constexpr int kNormalFg = 7;  // normal text: white on blue
inline constexpr int kNormalBg = 1;
inline constexpr int kMessageFg = 14;  // messages and questions: yellow on red
inline constexpr int kMessageBg = 4;

}  // namespace kr
