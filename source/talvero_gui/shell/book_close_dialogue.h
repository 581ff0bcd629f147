#pragma once
// The dialogue of the year-end close: the name and the period of the next period's book, which
// it makes with the opening entries in its daybook while the open book is marked closed.

#include "talvero_engine/book/book.h"
#include "talvero_engine/year_end/book_close.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

namespace valnor {

class Book_close_dialogue : public Dialogue_window {
public:
  // Empties the next book first. A book that cannot be closed (Book_close's refusals: the
  // result accounts, a write-protected or closed book, a daybook not posted) throws before
  // anything is shown. Proposes the closing book's name with its years raised and the year
  // after its period.
  Book_close_dialogue(Book& closing, Book& next, const std::string& title);

  // "OK (Enter)": the next book is made and the closing book marked closed, both or neither,
  // and the dialogue closes. A problem is shown in the error box "Fejl ved afslutning af
  // regnskab", the keyboard goes to the field it is about, and the dialogue stays open.
  void ok_handler();
  // The end date typed: the field in the error colour while it is not after the start.
  void update_handler();

  Any_input_field& name_field() { return *name_field_; }
  Interpreted_input_field<Simple_date>& start_field() { return *start_field_; }
  Interpreted_input_field<Simple_date>& end_field() { return *end_field_; }

private:
  Book& next_;
  Book_close close_;
  Any_input_field* name_field_ = nullptr;
  Interpreted_input_field<Simple_date>* start_field_ = nullptr;
  Interpreted_input_field<Simple_date>* end_field_ = nullptr;
};

// Builds the dialogue over the books and runs it modally; the constructor's refusals reach
// the caller. Afterwards the next book is open when the year was closed, and empty otherwise.
void run_book_close_dialogue(Book& closing, Book& next, const std::string& title);

}  // namespace valnor
