#include "menus/printer_settings.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "platform/input.h"
#include "platform/printer_stream.h"
#include "platform/text_screen.h"
#include "settings/configuration_file.h"
#include "ui/keyboard.h"
#include "ui/message_line.h"
#include "ui/screen_colours.h"

namespace kr {
namespace {

constexpr std::string_view kTitle = " Output to the printer will be: ";
constexpr std::string_view kNoPrinterMessage =
    "No printer is set up (see --printer): a report goes to the screen only.";

const std::array<std::string, 11>& PrinterItems() {
  static const std::array<std::string, 11> items = [] {
    std::array<std::string, 11> texts = {
        "0.  Proceed to print",  "1.  Compressed (toggle)", "2.  Compressed ON printer code",
        "3.  Compressed OFF printer code", "4.  Top margin", "5.  Bottom margin",
        "6.  Left margin", "7.  Right margin", "8.  Paper height", "9.  Paper width",
        "S.  Save configuration"};
    for (std::string& text : texts) text.resize(33, ' ');
    return texts;
  }();
  return items;
}

constexpr std::array<std::string_view, 5> kCodePrompts = {
    "First printer code: ", "Second printer code: ", "Third printer code: ",
    "Fourth printer code: ", "Fifth printer code: "};

// The items of the menu by their place, as WindowMenu gives the choice back; the last item
// (save) and Esc are anything else.
enum PrinterItem {
  kProceedItem = 1,
  kCompressedToggleItem,
  kCompressOnCodesItem,
  kCompressOffCodesItem,
  kFirstValueItem,
  kLastValueItem = kFirstValueItem + 5,
};

// The menu items kFirstValueItem to kLastValueItem, in order.
struct ValueItem {
  int16_t RunSettings::*field;
  std::string_view prompt;
  std::string_view unit;
};

constexpr std::array<ValueItem, 6> kValueItems = {{
    {&RunSettings::TopMargin, "Number of lines for top margin: ", "lines"},
    {&RunSettings::BottomMargin, "Number of lines for bottom margin: ", "lines"},
    {&RunSettings::LeftMargin, "Number of spaces for left margin: ", "spaces"},
    {&RunSettings::RightMargin, "Number of spaces for right margin: ", "spaces"},
    {&RunSettings::PaperHeight, "Number of lines for paper height: ", "lines"},
    {&RunSettings::PaperWidth, "Number of spaces for paper width: ", "spaces"},
}};
static_assert(kValueItems.size() == kLastValueItem - kFirstValueItem + 1);

std::string CodeGroups(const std::array<uint8_t, 5>& codes, int16_t count) {
  if (count <= 0) return "No printer codes    ";
  std::string groups;
  for (int k = 0; k < count && k < 5; ++k) groups += fmt::format("\\{:03}", codes[k]);
  return groups;
}

void ShowPresentValues(const RunSettings& settings, const MenuWindow& window) {
  const int top = window.Top;
  const int value_column = window.Left + 40;
  PrintAt(top, value_column, "Present values:");
  PrintAt(top + 2, value_column, settings.Compressed ? "Compressed    " : "Not compressed");
  const std::array<std::string, 2> codes = {
      CodeGroups(settings.CompressOnCodes, settings.CompressOnCount),
      CodeGroups(settings.CompressOffCodes, settings.CompressOffCount)};
  for (int i = 0; i < 2; ++i) {
    PrintAt(top + 3 + i, value_column, std::string(22, ' '));
    PrintAt(top + 3 + i, value_column, codes[i]);
  }
  for (int i = 0; i < 6; ++i) {
    const ValueItem& item = kValueItems[i];
    PrintAt(top + 5 + i, value_column, fmt::format("{:>3} {}", settings.*item.field, item.unit));
  }
}

void EnterCodes(std::array<uint8_t, 5>& codes, int16_t& count, const MenuWindow& window) {
  const int column = window.Left + 20;
  count = 0;
  for (int k = 1; k <= 5;) {
    const int row = window.Top + 14 + k;
    const std::string_view prompt = kCodePrompts[k - 1];
    PrintAt(row, column, prompt);
    SetCursorVisible(true);
    std::string digits;
    ReadCodeDigits(digits);
    if (digits.empty()) break;
    const int value = std::stoi(digits);
    if (value > 255) {
      PrintAt(row, column + static_cast<int>(prompt.size()), "    ");
      SoundBell();
      continue;
    }
    count = static_cast<int16_t>(k);
    codes[k - 1] = static_cast<uint8_t>(value);
    ++k;
  }
  LocateCursor(window.Top + 15, 1);
  for (int i = 0; i < 5; ++i) PrintLine(std::string(79, ' '));
}

void EnterValue(RunSettings& settings, const ValueItem& item, const MenuWindow& window) {
  const int row = window.Top + 15;
  const int column = window.Left + 20;
  PrintAt(row, column, item.prompt);
  SetCursorVisible(true);
  std::string digits;
  ReadCodeDigits(digits);
  if (!digits.empty()) settings.*item.field = static_cast<int16_t>(std::stoi(digits));
  PrintAt(row, column, std::string(item.prompt.size() + 4, ' '));
}

// Said where the printer is chosen, before a report runs and not over its last lines after it.
void ShowMissingPrinter() {
  if (!PrinterName().empty()) return;
  // On the message line, below the rows where codes and values are typed.
  PrintAt(kMessageRow, 1, kNoPrinterMessage, kMessageFg, kMessageBg);
  SetColours(kNormalFg, kNormalBg);
}

// The settings stay in force for this run whatever happens to the file, so a failed save only
// needs saying.
void SaveOrSay(const RunSettings& settings, std::string_view directory,
               const MenuWindow& window) {
  if (SaveConfiguration(settings, directory)) return;
  SayAndWait(window.Top + 15, window.Left + 20, "Could not write KINREL.CFG.  Hit any key", 79);
}

}  // namespace

void PrinterSettings(RunSettings& settings, std::string_view directory, MenuWindow& window,
                     std::string_view hint, SupportBlock& block) {
  SetColours(kNormalFg, kNormalBg);
  ClearScreen();
  for (;;) {
    SetColours(kNormalFg, kNormalBg);
    settings.Destination = kToPrinter;
    window.Selection = 1;
    window.Top = 3;
    window.Left = 3;
    ShowPresentValues(settings, window);
    ShowMissingPrinter();
    WindowMenu(window, PrinterItems(), kTitle, hint, block);
    SetColours(kNormalFg, kNormalBg);
    const int position = window.Selection;
    if (position == kProceedItem) return;
    if (position == kCompressedToggleItem) {
      settings.Compressed = settings.Compressed ? 0 : -1;
    } else if (position == kCompressOnCodesItem) {
      EnterCodes(settings.CompressOnCodes, settings.CompressOnCount, window);
    } else if (position == kCompressOffCodesItem) {
      EnterCodes(settings.CompressOffCodes, settings.CompressOffCount, window);
    } else if (position >= kFirstValueItem && position <= kLastValueItem) {
      EnterValue(settings, kValueItems[position - kFirstValueItem], window);
    } else {
      SaveOrSay(settings, directory, window);
    }
  }
}

}  // namespace kr
