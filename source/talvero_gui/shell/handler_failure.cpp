#include "talvero_gui/shell/handler_failure.h"

#include "core/logging.h"
#include "platform/file_error_reason.h"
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
  } catch (const std::exception& error) {
    logging::log_debug() << box.title << ": " << error.what();
    show_error(box.title, box.lead_in + platform::failure_text(error));
  }
  return false;
}

}  // namespace valnor
