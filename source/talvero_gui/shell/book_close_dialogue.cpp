/*
 * Builds the year-end close dialogue over a Book_close and, on OK, replaces the caller's next book
 * with the one the close returns. The caller's next book is emptied in the member initialisers,
 * before Book_close is built, so a refusal thrown there leaves it empty. The end-date field
 * reports every keystroke to update_handler, which colours it while Book_close rejects the date.
 * ok_handler runs the close under run_guarded and closes the dialogue only when that call reports
 * success. Otherwise it asks check() which field is at fault and moves the focus there.
 */
#include "talvero_gui/shell/book_close_dialogue.h"

#include "talvero_gui/shell/field_changes.h"
#include "talvero_gui/shell/handler_failure.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <optional>
#include <string>

namespace valnor {

namespace {

// The caller's book is emptied before anything can fail, so it never holds a book that this
// close did not make.
Book& emptied(Book& book) {
  book = Book();
  return book;
}

}  // namespace

// next_ is declared before close_, so emptied(next) runs before Book_close's constructor can
// throw; swapping the two members would change that order.
Book_close_dialogue::Book_close_dialogue(Book& closing, Book& next, const std::string& title)
    : Dialogue_window(ui_style().dialogue_width, 5 * ui_style().row_height, true, title, -1.0),
      next_(emptied(next)),
      close_(closing) {
  // The callbacks are held by the dialogue, so the widgets created below can keep pointers to them
  // for the dialogue's whole life.
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& ok_call = hold_callback([this] { ok_handler(); });
  Callback& update_call = hold_callback([this] { update_handler(); });
  const Ui_style& style = ui_style();
  Place place;
  create<Label>(&place, style.width_50, style.widget_height, "Navn på det ny regnskab for næste periode:",
                one_line_alignment);
  // The rest of the row: two halves of the dialogue's width and the gap between them would
  // not fit.
  name_field_ = create<Any_input_field>(&place, inner_area().x + inner_area().w - place.x, style.widget_height,
                                        nullptr);
  // The closing book proposes the next name; the user may change it freely.
  name_field_->set_text(close_.proposed_name());
  place.next_row(style.row_height);
  create<Label>(&place, style.width_15, style.widget_height, "Startdato", one_line_alignment);
  start_field_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_10b, style.widget_height, nullptr);
  start_field_->set_text(close_.start_date().to_text());
  // The start date comes from the closing book and cannot be edited; only the end date is chosen.
  start_field_->set_read_only(true);
  place.next_row(style.row_height);
  create<Label>(&place, style.width_15, style.widget_height, "Slutdato", one_line_alignment);
  end_field_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_10b, style.widget_height,
                                                            &update_call);
  // End_field_ reports to update_handler, so the proposed end date is checked as well as typed
  // ones.
  end_field_->set_text(close_.proposed_end_date().to_text());
  place.next_row(style.row_height);
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  create<OK_button>(&place, style.width_15, style.widget_height, &ok_call);
  end();
  // Set after end(), so update_handler runs on each keystroke rather than only when the field is
  // left.
  report_every_change(*end_field_);
  // Colours the proposed end date at once, before the user types anything.
  update_handler();
}

void Book_close_dialogue::update_handler() {
  // refresh_unless_typing comes first; a rejected date then gets the error colour on top of it.
  refresh_unless_typing(end_field_);
  if (close_.end_date_is_wrong(date_from_field(end_field_))) colour_by_acceptance(*end_field_, false);
}

void Book_close_dialogue::ok_handler() {
  // Brings the colour up to date with what was typed before the close is tried.
  update_handler();
  const std::string name = name_field_->get_text();
  const Simple_date end = date_from_field(end_field_);
  // The close refuses what check() finds before anything else.
  if (run_guarded({"Fejl ved afslutning af regnskab"}, [&] { next_ = close_.close(name, end); })) {
    hide();
    return;
  }
  // Ask check() only after a failure, to find the field the refusal is about; no problem found
  // leaves the focus where it is.
  if (const std::optional<Book_close_problem> problem = close_.check(name, end)) {
    if (problem->field == Book_close_field::name)
      name_field_->take_focus();
    else
      end_field_->take_focus();
  }
}

void run_book_close_dialogue(Book& closing, Book& next, const std::string& title) {
  // The scope is declared first, so it outlives the dialogue, which is destroyed before it.
  const Modal_scope scope;
  Book_close_dialogue dialogue(closing, next, title);
  run_modal(dialogue);
}

}  // namespace valnor
