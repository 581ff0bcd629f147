/*
 * Picks the error box or the information box by the report's kind.
 */
#include "talvero_gui/shell/command_report_box.h"

#include "ui_toolkit/dialogues/message_boxes.h"

namespace valnor {

void show_command_report(const Command_report& report) {
  if (report.kind == Command_report::Kind::error)
    show_error(report.title, report.text, report.timeout_seconds);
  else
    show_information(report.title, report.text, report.timeout_seconds);
}

}  // namespace valnor
