#pragma once
// The colours of the shell's screens, constant for the whole run.
namespace kr {

inline constexpr int kNormalFg = 7;  // normal text: white on blue
inline constexpr int kNormalBg = 1;
inline constexpr int kMessageFg = 14;  // messages and questions: yellow on red
inline constexpr int kMessageBg = 4;
inline constexpr int kBackdropFg = 7;  // the title screen's shading, and the screen at exit:
inline constexpr int kBackdropBg = 0;  // light grey on black
inline constexpr int kTitleFg = 14;  // the title screen's texts: yellow on green
inline constexpr int kTitleBg = 2;

}  // namespace kr
