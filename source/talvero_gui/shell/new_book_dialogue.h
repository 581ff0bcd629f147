#pragma once
// The dialogue that creates a book: its name, its period and where its chart of accounts
// comes from (one of the installation's standard charts, another book's chart, or a CSV file
// of the user's own). It makes the book itself and hands it, open, to the caller.

#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/data_folder/standard_charts.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_gui/shell/field_changes.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <filesystem>

class Fl_Choice;

namespace valnor {

class New_book_dialogue : public Dialogue_window {
public:
  // Reads the standard charts; an installation without one throws their error ("Talvero er
  // ikke korrekt installeret: kontoplaner ikke fundet"). The book is the caller's, empty: it
  // receives the new book, and stays as it was when none is made.
  New_book_dialogue(const Installation& installation, const Backup_settings& backup_settings,
                    Temporary_settings& temporary_settings, Talvero_user_files& user_files, Book& book);

  // "OK (Enter)": checks the input, finds the chart, makes the book and closes. A problem is
  // shown in the error box "Fejl ved oprettelse af regnskab" and the dialogue stays open with
  // what was typed; nothing is made then. Cancelling a chooser closes nothing and says nothing.
  void ok_handler();
  // Either date changed: both fields show whether they hold a date, and both turn to the error
  // colour when the end is not later than the start.
  void dates_changed_handler();

  Any_input_field& name_field() { return *name_field_; }
  Interpreted_input_field<Simple_date>& start_field() { return *start_field_; }
  Interpreted_input_field<Simple_date>& end_field() { return *end_field_; }
  Fl_Choice& chart_choice() { return *chart_choice_; }

private:
  // The chart file of the chosen item; empty when the user cancelled its choice. The lock of
  // a book whose chart is copied is kept in the owner until the book is made.
  std::filesystem::path chosen_chart(Book_owner& source_book);

  const Installation& installation_;
  const Backup_settings& backup_settings_;
  Temporary_settings& temporary_settings_;
  Talvero_user_files& user_files_;
  const Standard_charts standard_charts_;
  Book& book_;
  Any_input_field* name_field_ = nullptr;
  Interpreted_input_field<Simple_date>* start_field_ = nullptr;
  Interpreted_input_field<Simple_date>* end_field_ = nullptr;
  Fl_Choice* chart_choice_ = nullptr;
};

}  // namespace valnor
