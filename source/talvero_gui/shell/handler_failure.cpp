/*
 * Runs a handler, logging and reporting each caught failure; returns true only when the handler
 * returned normally.
 */
#include "talvero_gui/shell/handler_failure.h"

#include "core/logging.h"
#include "talvero_engine/backup/command_report.h"
#include "talvero_engine/data_folder/user_cancel.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <exception>

namespace valnor {

bool run_guarded(const Failure_box& box, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const user_cancel&) {
    logging::log_debug() << box.title << ": afbrudt af bruger";
  } catch (const Command_error& error) {
    logging::log_error() << error.title() << ": " << error.what();
    show_error(error.title(), error.what());
  } catch (const std::exception& error) {
    logging::log_error() << box.title << ": " << error.what();
    show_exception_error(box.title, error, box.lead_in);
  }
  return false;
}

}  // namespace valnor
