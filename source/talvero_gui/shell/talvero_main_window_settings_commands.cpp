// The main window's commands that run a dialogue of the settings, the company information,
// the debtor module or the help menu.

#include "talvero_gui/shell/talvero_main_window.h"

#include "core/checks.h"
#include "core/function_trace.h"
#include "core/logging.h"
#include "core/os_open_file.h"
#include "talvero_gui/shell/activate_debtor_accounting_dialogue.h"
#include "talvero_gui/shell/edit_autobackup_dialogue.h"
#include "talvero_gui/shell/edit_company_information_dialogue.h"
#include "talvero_gui/shell/edit_settings_dialogue.h"
#include "talvero_gui/shell/edit_zoom_level_dialogue.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/help_about_dialogue.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/modal_run.h"

#include <utility>

namespace valnor {

namespace {

// The Modal_scope is made before the dialogue and so outlives it: it spans the dialogue's
// construction, its modal run and its destruction, in that order.
template <class Dialogue, class... Arguments>
void run_dialogue(Arguments&&... arguments) {
  const Modal_scope scope;
  Dialogue dialogue(std::forward<Arguments>(arguments)...);
  run_modal(dialogue);
}

}  // namespace

// Runs only with an open book. The dialogue runs over a picture of the view, and the view is
// rebuilt after it; if the shown view refuses to save, no dialogue opens.
void Talvero_main_window::edit_company_information() {
  Function_trace trace("valnor::Talvero_main_window::edit_company_information");
  check_precondition(book_.is_valid(), "edit_company_information", "book.is_valid()");
  run_dialogue_over_view([this] { run_dialogue<Edit_company_information_dialogue>(book_, nullptr); });
}

void Talvero_main_window::activate_debtor_accounting() {
  Function_trace trace("valnor::Talvero_main_window::activate_debtor_accounting");
  check_precondition(book_.is_valid(), "activate_debtor_accounting", "book.is_valid()");
  check_precondition(!book_.debtor_accounting_is_used(), "activate_debtor_accounting",
                     "!book.debtor_accounting_is_used()");
  run_dialogue_over_view([this] {
    // A failure while the dialogue runs is reported under this heading instead of leaving the
    // handler.
    run_guarded({"Debitorregnskab kunne ikke aktiveres:"}, [this] {
      run_dialogue<Activate_debtor_accounting_dialogue>(book_,
                                                        "Talvero - " + book_.name() + " - Aktivér debitorregnskab");
    });
  });
}

void Talvero_main_window::temporary_settings_handler() {
  Function_trace trace("valnor::Talvero_main_window::temporary_settings_handler");
  run_dialogue_over_view([this] { run_dialogue<Edit_settings_dialogue>(backup_settings_, temporary_settings_); });
}

void Talvero_main_window::setup_autobackup_handler() {
  Function_trace trace("valnor::Talvero_main_window::setup_autobackup_handler");
  // Runs over the live view, which is neither saved nor rebuilt.
  run_dialogue<Edit_autobackup_dialogue>(user_files_);
}

void Talvero_main_window::zoom_level_handler() {
  Function_trace trace("valnor::Talvero_main_window::zoom_level_handler");
  // The dialogue sets ui_style().zoom itself, so the value is read before and after it to see
  // whether the user chose a new level.
  const double zoom = ui_style().zoom;
  run_dialogue<Edit_zoom_level_dialogue>();
  const double chosen = ui_style().zoom;
  // An unchanged level leaves the window as it is, with nothing stored or rebuilt.
  if (chosen == zoom) return;
  // A daybook that cannot be saved keeps its view, and the window its size, until it can.
  if (!leave_current_view()) {
    // The chosen level is undone in the style and never stored in user_files_, so the next run
    // starts at the old level too.
    rescale_ui_style(ui_style(), zoom);
    return;
  }
  // leave_current_view has recorded the left view as previous, so after the window is rebuilt at
  // the new size, show_previous brings the same view back.
  user_files_.set_zoom(chosen);
  build_window();
  show_previous();
}

void Talvero_main_window::help_about_handler() {
  Function_trace trace("valnor::Talvero_main_window::help_about_handler");
  run_dialogue<Help_about_dialogue>(installation_);
}

void Talvero_main_window::help_help_handler() {
  Function_trace trace("valnor::Talvero_main_window::help_help_handler");
  // A help page that cannot be opened is only logged; the user is not told.
  if (!os_open_file(installation_.help_page()))
    logging::log_error() << "help_help_handler: the help page was not opened: " << installation_.help_page().string();
}

}  // namespace valnor
