#pragma once
// The box of a report the engine composed for a backup, restore or shut-down step.

#include "talvero_engine/backup/command_report.h"

namespace valnor {

// An error box for an error, an information box otherwise, with the report's title, text and
// timeout, as they are.
void show_command_report(const Command_report& report);

}  // namespace valnor
