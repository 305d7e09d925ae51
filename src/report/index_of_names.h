#pragma once
// The sorted index of names at the end of every report, and the common end of every report.
#include <array>
#include <cstdint>
#include <string_view>

#include "shell/run_settings.h"
#include "support/support_block.h"

namespace kr {

using ElementBuffer = std::array<char, 80>;

void BuildIndexOfNames(std::string_view directory, int32_t running_total, RunSettings& settings,
                       ElementBuffer& element, SupportBlock& block);
// Closes every report file, ejects the printer page and deletes KR.IDX and the work files.
void FinishReport(std::string_view directory, RunSettings& settings);

}  // namespace kr
