#pragma once
// The printer settings screen: the printer fields shown beside their menu items, changed one at
// a time, and saved to the database's KINREL.CFG.
#include <string_view>

#include "report/run_settings.h"
#include "support/support_block.h"
#include "ui/window_menu.h"

namespace kr {

// Runs until "0.  Proceed to print" is chosen; Destination becomes kToPrinter. "S" and Esc save
// directory + "KINREL.CFG" and stay on the screen.
void PrinterSettings(RunSettings& settings, std::string_view directory, MenuWindow& window,
                     std::string_view hint, SupportBlock& block);

}  // namespace kr
