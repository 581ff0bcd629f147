// The main window's commands that change which book is open: a new book, opening the book
// chosen in the book list, and deleting books. The book list's buttons run them, and a view
// change destroys those buttons, so every change of view waits until the handler has
// returned (dispatch_later).

#include "talvero_gui/shell/talvero_main_window.h"

#include "core/checks.h"
#include "core/function_trace.h"
#include "core/logging.h"
#include "core/sentinel.h"
#include "platform/file_error_reason.h"
#include "talvero_gui/shell/new_book_dialogue.h"
#include "talvero_gui/shell/program_notices.h"
#include "talvero_gui/shell/simple_selection_table.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dispatch/deferred_calls.h"
#include "ui_toolkit/windows/hourglass_cursor.h"
#include "ui_toolkit/windows/modal_run.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

namespace {

constexpr const char* backup_recommended = "Sikkerhedskopiering anbefales";

// A book never backed up, or changed since its last backup, should be backed up now.
void recommend_backup(const Book& book) {
  if (book.last_backup() == Date_time()) {
    show_information(backup_recommended, "Du bør oprette en sikkerhedskopi af dette regnskab");
  } else if (book.last_update() != Date_time() && book.last_update() > book.last_backup()) {
    logging::log_debug() << book.name() << " last update: " << book.last_update()
                         << ", last backup: " << book.last_backup();
    show_information(backup_recommended,
                     "Dette regnskab er ikke blevet sikkerhedskopieret siden sidste ændringer\n"
                     "Du bør oprette en sikkerhedskopi");
  }
}

// The commands of the book list run only while it is on screen.
void check_book_list(const Talvero_main_window& window, std::string_view function) {
  check_precondition(window.showing() == Now_showing_type::select, function, "showing == Now_showing_type::select");
  check_precondition(window.book_select_table() != nullptr, function, "book_select_table != nullptr");
}

// Runs the action on the named book. A failure is shown in the error box with the title:
// "Regnskabet \"<name>\" kunne ikke <failed>" and why, "Regnskabet er i brug" for a book that
// another running copy of the program holds.
void on_book(const std::string& name, std::string_view command, const std::string& title, const std::string& failed,
             const std::function<void()>& action) {
  const std::string lead = "Regnskabet \"" + name + "\" kunne ikke " + failed + "\n";
  try {
    action();
  } catch (const Sentinel::lock_failed&) {
    logging::log_debug() << command << " sentinel_lock exception " << name;
    show_error(title, lead + "Regnskabet er i brug");
  } catch (const std::exception& error) {
    logging::log_debug() << command << " exception " << name << ": " << error.what();
    show_error(title, lead + platform::failure_text(error));
  }
}

}  // namespace

void Talvero_main_window::file_new_handler() {
  Function_trace trace("valnor::Talvero_main_window::file_new_handler");
  // The book list stays behind the dialogue. A daybook that cannot be saved keeps its view
  // and its book, and no book is made.
  if (showing_ != Now_showing_type::select) show_book_select();
  if (showing_ != Now_showing_type::select) return;
  drop_current_book();
  {
    const Modal_scope scope;
    New_book_dialogue dialogue(installation_, backup_settings_, temporary_settings_, user_files_, book_);
    run_modal(dialogue);
  }
  logging::log_debug() << "file_new_handler new book name " << book_.name();
  dispatch_later([this] { show_daybook_or_book_list(); });
}

void Talvero_main_window::book_select_handler() {
  Function_trace trace("valnor::Talvero_main_window::book_select_handler");
  check_book_list(*this, "book_select_handler");
  drop_current_book();
  const std::string name = book_select_table()->get_result();
  if (name.empty()) return;
  on_book(name, "book_select_handler", "Fejl ved indlæsning af regnskab", "indlæses", [this, &name] {
    {
      const Hourglass_cursor busy;
      // Moved in only once it is read whole: a book that fails to open leaves none open.
      book_ = Book(&user_files_, &backup_settings_, &temporary_settings_, name);
      show_chart_of_accounts_warning(book_);
    }
    recommend_backup(book_);
  });
  dispatch_later([this] { show_daybook_or_book_list(); });
}

void Talvero_main_window::book_delete_handler() {
  Function_trace trace("valnor::Talvero_main_window::book_delete_handler");
  check_book_list(*this, "book_delete_handler");
  const Table_selection selection = book_select_table()->internal_get_selection();
  std::vector<std::string> names;
  for (int row = selection.row_begin; row < selection.row_end; ++row)
    names.push_back(book_select_table()->get_plain_text(row, 0));
  if (names.empty()) return;

  std::string question = "Bekræft sletning af følgende regnskaber:\n";
  for (const std::string& name : names) question += name + "\n";
  if (ask_question(question, "Nej, fortryd (Esc)", "Sle&t") == 2) {
    for (const std::string& name : names) {
      on_book(name, "book_delete_handler", "Fejl ved sletning af regnskab", "slettes", [this, &name] {
        const Hourglass_cursor busy;
        user_files_.delete_book(name);
      });
    }
  }
  dispatch_later([this] { show_book_select(); });
}

}  // namespace valnor
