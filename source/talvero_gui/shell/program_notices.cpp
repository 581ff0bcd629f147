/*
 * Shows the program's message boxes titled "Talvero". The chart warning appears only when the
 * book's chart reports a non-empty plausibility warning.
 */
#include "talvero_gui/shell/program_notices.h"

#include "talvero_engine/book/book.h"
#include "ui_toolkit/dialogues/message_boxes.h"

namespace valnor {

void show_program_notice(const std::string& text, double timeout_seconds) {
  show_information("Talvero", text, timeout_seconds);
}

void show_chart_of_accounts_warning(const Book& book) {
  const std::string warning = book.chart_of_accounts().plausibility_warning();
  if (!warning.empty()) show_error("Talvero", warning);
}

}  // namespace valnor
