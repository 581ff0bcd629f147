// The main window's commands at the end of a book's period: the year-end close, which makes
// the next period's book, and the file that carries entries posted into a closed book on to
// that next book.

#include "talvero_gui/shell/talvero_main_window.h"

#include "core/checks.h"
#include "core/function_trace.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/year_end/book_close.h"
#include "talvero_engine/year_end/post_close_entries_file_name.h"
#include "talvero_gui/shell/book_close_dialogue.h"
#include "talvero_gui/shell/handler_failure.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/windows/hourglass_cursor.h"

#include <filesystem>
#include <string>

namespace valnor {

namespace {

constexpr const char* entries_filter = "semikolon-separeret fil\t*.csv";

constexpr const char* close_question =
    "Du er i gang med at (års)afslutte regnskabet og oprette et nyt regnskab for næste regnskabsperiode.\n"
    "Når regnskabet er afsluttet er der en særlig procedure for at tilføje (efter-)posteringer\n"
    "i det afsluttede regnskab, da sådanne posteringer også skal tilføjes i regnskabet for næste periode.\n"
    "\n"
    "Bekræft venligst, at du vil afslutte regnskabet\n";

constexpr const char* import_question =
    "Ved import af fil med kladdeposteringer for efterposteringer\n"
    "skal du være særligt opmærksom på transaktionsnumre\n"
    "og datoer (skal være primo)\n"
    "Du kan eventuelt tilrette i kassekladden";

// The questions' second button goes on; the first, Escape and the close box do not.
constexpr int go_on = 2;

}  // namespace

void Talvero_main_window::book_close_handler() {
  Function_trace trace("valnor::Talvero_main_window::book_close_handler");
  check_precondition(book_.is_valid(), "book_close_handler", "book.is_valid()");
  if (ask_question(close_question, "Nej, fortryd (Esc)", "Ja, afslu&t regnskabet") != go_on) return;
  if (!leave_view_for_dialogue()) return;
  bool closed = false;
  bool unfinished = false;
  run_guarded({"Fejl ved afslutning af regnskab"}, [&] {
    Book next;
    run_book_close_dialogue(book_, next, "Talvero - " + book_.name() + " - Afslut regnskab");
    // Valid only when the next book stands and this one is marked closed.
    if (next.is_valid()) {
      closed = true;
      unfinished = next.unfinished_data_folder_change().has_value();
      show_error("Regnskabet er afsluttet", closed_notice(book_.name(), next));
    }
  });
  if (!closed) {
    show_view_again();
    return;
  }
  // Until the close is finished the books cannot be listed: the notice has told why, and how
  // the user finishes it.
  show_book_select(unfinished ? Failure::only_logged : Failure::told);
}

void Talvero_main_window::post_close_entries_export_handler() {
  Function_trace trace("valnor::Talvero_main_window::post_close_entries_export_handler");
  check_precondition(book_.is_valid() && book_.has_post_close_daybook_entries(), "post_close_entries_export_handler",
                     "book.is_valid() && book.has_post_close_daybook_entries()");
  if (!leave_view_for_dialogue()) return;
  run_guarded({"Fejl ved eksport af efterposteringer"}, [this] {
    const std::filesystem::path path =
        choose_file_to_save("Vælg filnavn og placering for kladdeposter til overførsel", entries_filter,
                            post_close_entries_file_name(book_.name()), ".csv",
                            user_files_.get_post_close_entries_folder());
    if (!path.empty()) {
      const Hourglass_cursor busy;
      book_.transfer_post_close_daybook_entries(path);
    }
    // A cancelled chooser forgets the folder too: the next chooser starts afresh.
    user_files_.set_remembered_folder(post_close_entries_folder_key, path.parent_path());
  });
  show_view_again();
}

void Talvero_main_window::daybook_entries_import_handler() {
  Function_trace trace("valnor::Talvero_main_window::daybook_entries_import_handler");
  check_precondition(book_.is_valid(), "daybook_entries_import_handler", "book.is_valid()");
  if (!leave_view_for_dialogue()) return;
  if (ask_question(import_question, "Afbryd (Esc)", "Fors&tået, fortsæt") != go_on) {
    show_view_again();
    return;
  }
  bool imported = false;
  run_guarded({"Fejl ved indlæsning af fil med kladdeposter"}, [&] {
    const std::filesystem::path path = choose_file_to_open("Vælg fil med kladdeposter, der skal indlæses",
                                                           entries_filter, user_files_.get_post_close_entries_folder());
    if (!path.empty()) {
      const Hourglass_cursor busy;
      book_.import_daybook_entries(path);
      imported = true;
    }
  });
  if (imported)
    show_daybook();
  else
    show_view_again();
}

}  // namespace valnor
