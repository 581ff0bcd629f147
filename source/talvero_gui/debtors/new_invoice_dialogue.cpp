/*
 * Builds the new-invoice dialogue on Invoice_dialogue_base and drives an Invoice_issue; each field
 * change reads the fields into the issue's draft and recalculates. Preview writes a draft document
 * and hands it to the desktop opener, whose late "not shown" report is routed through a shared
 * Previews object. Commit lets the issue post through seams for questions, the folder chooser and
 * document writing, then clears the dialogue for the next invoice. A posting swaps in a fresh
 * Previews, so later reports about the posted draft find theirs gone.
 */
#include "talvero_gui/debtors/new_invoice_dialogue.h"

#include "core/logging.h"
#include "core/os_open_file.h"
#include "book_printing/invoice_document.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_gui/debtors/customer_display_and_input.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dispatch/deferred_calls.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <exception>
#include <utility>
#include <vector>

namespace valnor {

New_invoice_dialogue::New_invoice_dialogue(Book& book, const Installation& installation,
                                           std::function<Simple_date()> today)
    : Invoice_dialogue_base(book, "Ny faktura/kreditnota"),
      installation_(installation),
      issue_(book, std::move(today)),
      previews_(std::make_shared<Previews>()) {
  const Ui_style& style = ui_style();
  Place place;
  build_header(place);
  caption(place, "Dato");
  // The date is a label, not an input: its text comes from the draft in show_cleaned.
  date_ = create<White_label>(&place, style.width_10, style.widget_height, "");
  place.next_row(style.row_height);
  caption(place, "att.");
  attention_ = create<Any_input_field>(&place, style.width_40, style.widget_height, &update_call());
  place.next_row(style.row_height);
  caption(place, "Forfaldsdato");
  due_date_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_10, style.widget_height, &update_call());
  place.next_row(style.row_height);
  caption(place, "Kundens ref.");
  reference_ = create<Any_input_field>(&place, style.width_40, style.widget_height, &update_call());
  place.next_row(style.row_height);
  build_lines_and_totals(place, hold_callback([this] { show_voucher_files(); }),
                         &hold_callback([this] { preview(); }), true, hold_callback([this] { commit(); }));
  end();

  // The fields are filled from the fresh draft before update_invoice reads them back, so that
  // reading does not overwrite the draft with empty fields.
  show_cleaned();
  update_invoice();
}

void New_invoice_dialogue::show_cleaned() {
  show_header();
  const Invoice_draft& invoice = draft();
  set_label_text(*date_, invoice.invoice_date.to_iso_text());
  due_date_->set_text(invoice.due_date.to_iso_text());
  attention_->set_text(invoice.attention);
  reference_->set_text(invoice.reference);
}

void New_invoice_dialogue::read_fields() {
  read_header();
  Invoice_draft& invoice = draft();
  refresh_input_field(due_date_);
  invoice.due_date = date_from_field(due_date_);
  invoice.attention = attention_->get_text();
  invoice.reference = reference_->get_text();
}

bool New_invoice_dialogue::recalculate() {
  try {
    issue_.update_invoice();
  } catch (const std::exception& error) {
    calculation_failed(error);
    return false;
  }
  // The totals are shown only after a calculation that did not throw.
  show_totals(true);
  return true;
}

void New_invoice_dialogue::update_invoice() {
  read_fields();
  recalculate();
}

// Every failure of generate_invoice becomes an error box and an empty path; preview takes an empty
// path as "no document".
std::filesystem::path New_invoice_dialogue::document(const Invoice_draft& invoice, bool is_preview,
                                                     const Confirm& confirm) {
  try {
    return generate_invoice(book_, installation_.invoice_templates_folder(), invoice, is_preview, confirm);
  } catch (const std::exception& error) {
    show_exception_error("generering af faktura mislykkedes", error);
    return {};
  }
}

namespace {

// A draft that no program shows must not vanish without a word: the user learns where it is,
// and may open it by hand.
void tell_draft_not_shown(const std::filesystem::path& path) {
  logging::log_error() << "New_invoice_dialogue::preview: the preview was not shown: " << path.string();
  show_error("Fakturakladden kan ikke vises",
             "Der blev ikke fundet noget program, der kan vise pdf-filer.\n\nFakturakladden er gemt som:\n" +
                 std::filesystem::absolute(path).string());
}

// Only logged: the draft's invoice or the dialogue is gone, so there is nobody on screen to tell.
void log_notice_dropped(const std::filesystem::path& path) {
  logging::log_error() << "New_invoice_dialogue::preview: the preview was not shown, and its invoice is no longer "
                          "on screen: "
                       << path.string();
}

}  // namespace

// The desktop's opener tells that no program showed a draft only as it ends, seconds later,
// when the user may have gone on to post the invoice. While a posting is under way its boxes
// and the folder chooser come first, and the notice waits for the outcome.
struct New_invoice_dialogue::Previews {
  // Set by commit before posting and cleared when the posting is refused; a successful posting
  // replaces the whole object instead.
  bool posting = false;
  std::vector<std::filesystem::path> waiting;

  void not_shown(const std::filesystem::path& path) {
    if (posting)
      waiting.push_back(path);
    else
      tell_draft_not_shown(path);
  }
  // The posting was refused: the draft is on screen again.
  void posting_refused() {
    posting = false;
    // exchange leaves waiting empty, so the destructor will not log these notices as dropped.
    for (const std::filesystem::path& path : std::exchange(waiting, {})) tell_draft_not_shown(path);
  }
  // Ended by the posting of the invoice or by the closing of the dialogue.
  ~Previews() {
    // Notices still waiting belong to a posted invoice or a closed dialogue, so they are only
    // logged.
    for (const std::filesystem::path& path : waiting) log_notice_dropped(path);
  }
};

void New_invoice_dialogue::preview() {
  read_fields();
  // The fields are read and recalculated first, and nothing is written when the calculation fails.
  if (!recalculate()) return;
  const std::filesystem::path path = document(draft(), true, &ask);
  // An empty path means document has already shown the error.
  if (path.empty()) return;
  // The opener's report comes on a thread of its own, and may find the previews ended.
  const std::weak_ptr<Previews> previews = previews_;
  const auto not_shown = [previews, path] {
    // The report is passed on through dispatch_from_any_thread, so Previews is reached from there
    // rather than on the opener's own thread.
    dispatch_from_any_thread([previews, path] {
      if (const std::shared_ptr<Previews> live = previews.lock())
        live->not_shown(path);
      else
        log_notice_dropped(path);
    });
  };
  // When os_open_file returns false the user is told at once, without waiting for the callback.
  if (!os_open_file(path, not_shown)) tell_draft_not_shown(path);
}

void New_invoice_dialogue::commit() {
  read_fields();
  // The seams give the issue its questions through ask, the folder chooser for the copy, and
  // writing the final document, which shows its own error and gives an empty path on failure.
  const Invoice_issue_seams seams{
      &ask, [](const std::string& title, const std::filesystem::path& start) { return choose_folder(title, start); },
      [this](const Invoice_draft& invoice, const Confirm& confirm) { return document(invoice, false, confirm); }};
  Invoice_issue_report report;
  // Set before posting starts, so a report that arrives during the issue's boxes and the folder
  // chooser waits for the outcome.
  previews_->posting = true;
  try {
    report = issue_.commit(seams);
  } catch (const std::exception& error) {
    commit_failed(error);
    // The draft is still on screen, so the notices held back are shown now.
    previews_->posting_refused();
    return;
  }
  // The old Previews is destroyed here; its destructor logs the waiting notices, and later reports
  // about the posted draft find their weak pointer expired.
  previews_ = std::make_shared<Previews>();
  // A failed copy into the chosen folder is shown, but it does not stop the dialogue from
  // clearing.
  if (!report.copy_error.empty()) show_error("Fejl ved kopiering af pdf-fil til valgte folder", report.copy_error);
  show_program_information(report.information);
  // As in the constructor, show_cleaned runs before update_invoice, so the cleared draft is not
  // overwritten by the old fields.
  show_cleaned();
  update_invoice();
  customer_field().take_focus();
}

void New_invoice_dialogue::show_voucher_files() { run_voucher_files_dialogue(issue_.voucher_files()); }

Fl_Widget* New_invoice_dialogue::header_field(Invoice_header_field field) const {
  // Only the due date is this dialogue's own field; the base maps the other header fields.
  if (field == Invoice_header_field::due_date) return due_date_;
  return Invoice_dialogue_base::header_field(field);
}

void run_new_invoice_dialogue(View_host& host, std::function<Simple_date()> today) {
  // When invoice_dialogue_may_open refuses, nothing opens and no box is shown here.
  if (!invoice_dialogue_may_open(host.book())) return;
  try {
    // The scope spans the dialogue's whole life, and an exception from building or running it ends
    // in the error box below.
    const Modal_scope scope;
    New_invoice_dialogue dialogue(host.book(), host.installation(), std::move(today));
    run_modal(dialogue);
  } catch (const std::exception& error) {
    show_exception_error("Ny faktura/kreditnota kunne ikke åbnes", error);
  }
}

}  // namespace valnor
