// Posting from the daybook view: the check, its warnings, the simulated entries, the commit,
// the printout of the posted lines and the emptied daybook.

#include "talvero_gui/daybook/daybook_panel.h"

#include "core/logging.h"
#include "platform/file_error_reason.h"
#include "core/timestamps.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/daybook/daybook_notices.h"
#include "talvero_engine/daybook/daybook_posting.h"
#include "talvero_gui/daybook/accounting_entries_dialogue.h"
#include "talvero_gui/daybook/daybook_table.h"
#include "talvero_gui/daybook/warnings_dialogue.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Group.H>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

namespace valnor {

void show_check_error(const std::string& text) {
  logging::log_debug() << "daybook check error: " << text;
  show_error("Kassekladden kunne ikke posteres", "Fejl ved postering af kassekladde:\n" + text);
}

// The cursor goes to the line the check stopped at, so the user can mend it at once.
void Daybook_panel::show_check_error_at_line(const std::exception& error, bool posting) {
  if (posting)
    show_exception_error("Kassekladden kunne ikke bogføres", error, "Fejl ved bogføring af kassekladde:\n");
  else
    show_check_error(platform::failure_text(error));
  table_->take_focus();
  if (const auto* line_error = dynamic_cast<const Journal::daybook_error*>(&error); line_error && line_error->line >= 1)
    table_->cursor_to(line_error->line - 1, 0);
}

void Daybook_panel::simulate_handler() {
  try {
    const std::vector<Daybook_entry> lines = table_->get_result(true);
    std::ostringstream warnings;
    const std::vector<Posting> postings = check_with_explanations(book_, lines, &warnings);
    bool go_on = true;
    if (!warnings.str().empty()) run_warnings_dialogue(warnings.str(), go_on);
    if (go_on) {
      bool commit_requested = false;
      run_accounting_entries_dialogue("Talvero - " + book_.name() + " - Kassekladde posteret", book_, postings,
                                      commit_requested);
      if (commit_requested) {
        commit_handler(true);
        return;
      }
    }
    table_->take_focus();
  } catch (const std::exception& error) {
    show_check_error_at_line(error, false);
  }
}

// Nothing of the book changes before the commit, which posts the lines, keeps a closed book's
// post-close lines and moves the voucher files in one change. Whatever happens, the table then
// shows either the typed lines (nothing was posted) or the emptied daybook (the posting
// stands), so the posted lines can never be saved into the daybook to be posted twice.
void Daybook_panel::commit_handler(bool already_checked) {
  logging::log_debug() << "Daybook_panel::commit_handler";
  bool posted = false;
  Daybook_voucher_set moved;
  std::vector<Daybook_entry> lines;
  std::string stamp;
  std::optional<std::string> voucher_failure;
  try {
    lines = table_->get_result(true);
    bool go_on = true;
    if (!already_checked) {
      std::ostringstream warnings;
      check_with_explanations(book_, lines, &warnings);
      if (!warnings.str().empty()) run_warnings_dialogue(warnings.str(), go_on);
    }
    if (go_on) {
      stamp = local_timestamp();
      post_daybook(book_, lines, posted, moved);
    }
  } catch (const std::exception& error) {
    if (!posted) {
      logging::log_error() << "Daybook_panel::commit_handler: daybook not committed " << error.what();
      position_.row = position_.column = 0;
      show_check_error_at_line(error, true);
      return;
    }
    logging::log_error() << "Daybook_panel::commit_handler: failure during voucher commit " << error.what();
    voucher_failure = platform::failure_text(error);
  }

  position_.row = position_.column = 0;
  if (posted) {
    // The posted lines are the journal's now: the table shows the emptied daybook at once, so
    // its balance lines count them once, and the boxes below stand over the daybook as it is.
    // The table then cannot hand them to the book again, as a shut-down asked for while one of
    // these boxes is open would.
    show_emptied_daybook();
    if (voucher_failure)
      show_error("Ikke alle bilagsfiler blev overført",
                 std::string("Der var et problem under overførsel af bilagsfiler\n"
                             "Ikke alle filer blev overført til bogføringen\n"
                             "Følgende fejl registreredes:\n") +
                     *voucher_failure);
    if (ask_question("Udskriv den bogførte kassekladde?", "Ja (Enter)", "&Nej") == 1)
      print_posted_lines(lines, stamp, posted_voucher_files_footer(moved));
  }
  table_->take_focus();
  // Focus that arrives prepares a blank line; the emptied daybook comes after it, unchanged.
  if (posted) show_emptied_daybook();
  if (posted && book_.has_post_close_daybook_entries()) {
    const Daybook_notice notice = post_close_entries_notice(book_);
    show_error(notice.title, notice.text);
    position_.told_notices.insert(notice.text);
    // Built anew, so that the menu offers the export of the post-close entries.
    host_.show_daybook();
  }
}

void Daybook_panel::show_emptied_daybook() {
  table_->set_daybook(book_.daybook());
  set_print_headings();
}

// The lines go to paper from a table of their own that is never shown: the one on screen
// keeps the emptied daybook while the print dialogue stands over it.
void Daybook_panel::print_posted_lines(const std::vector<Daybook_entry>& lines, const std::string& stamp,
                                       const std::string& closing_text) {
  try {
    const Modal_scope scope;
    // The table and its editors are widgets of a group in no window.
    Fl_Group holder(table_->x(), table_->y(), table_->w(), table_->h());
    auto* printout = new Daybook_table(table_->x(), table_->y(), table_->w(), table_->h(), host_, true);
    holder.end();
    printout->clear_print_headings();
    printout->add_print_heading("Kladdeposter bogført " + stamp);
    printout->add_print_heading(book_.name());
    printout->set_daybook(lines, true, closing_text);
  } catch (const std::exception& error) {
    show_exception_error("Fejl ved udskrift", error);
  }
  position_.row = position_.column = 0;
}

}  // namespace valnor
