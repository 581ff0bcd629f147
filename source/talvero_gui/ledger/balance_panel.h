#pragma once
// The result-and-balance view ("Resultat og balance"): the chart of accounts with each
// account's movement in a chosen period and its balance at the period's end, the period and
// five boxes that choose what is listed, copying and printing, the auditor's layout copied in
// one step (F12), the account sheet of the account under the cursor, and the mapping onto the
// authority's standard chart that leads to the ERST report (F11).

#include "ui_toolkit/windows/panel.h"

class Fl_Check_Button;

namespace valnor {

class Book;
class Balance_table;
class Generic_input_field;
class View_host;
struct Balance_options;
struct Balance_panel_context;

class Balance_panel : public Panel {
public:
  // Built in the host's client area on the host's book and its balance context, which keeps
  // the period, the boxes and the cursor's account while the book stays open; zero dates stand
  // for the book's whole period.
  explicit Balance_panel(View_host& host);
  ~Balance_panel() override;

  void focus_when_shown() override;
  void print() override;

  // Both dates valid: the context takes the boxes and the period, and the table shows them;
  // otherwise the field at fault shows in the error colour and nothing else changes.
  void update_from_fields();
  // "h&ele året": the book's first to last day.
  void whole_year();
  // "Vis &konto" and a double click: the sheet of the regular account under the cursor.
  void show_account_handler();
  // "Kopiér &alt".
  void copy_all_handler();
  // F12: the auditor's layout ("revisorindstilling"), which the boxes keep, copied whole.
  void auditor_setting_handler();
  // F11: the book's balances at the period's end on the standard chart; every account that
  // cannot be mapped is named in one box, else the ERST report follows the user's consent.
  void erst_mapping();

  Balance_table& table() const { return *table_; }
  Generic_input_field& from_field() const { return *from_field_; }
  Generic_input_field& to_field() const { return *to_field_; }

private:
  void set_boxes(const Balance_options& options);
  Balance_options options_from_boxes() const;
  // A table of the options' columns in place of the one shown.
  void replace_table(const Balance_options& options);
  void set_print_headings();
  void set_title();

  View_host& host_;
  Book& book_;
  Balance_panel_context& context_;
  Callback& update_call_;
  Callback& show_account_call_;
  Balance_table* table_ = nullptr;
  Generic_input_field* from_field_ = nullptr;
  Generic_input_field* to_field_ = nullptr;
  Fl_Check_Button* show_all_box_ = nullptr;
  Fl_Check_Button* signed_box_ = nullptr;
  Fl_Check_Button* hide_movement_box_ = nullptr;
  Fl_Check_Button* blank_line_box_ = nullptr;
  Fl_Check_Button* hide_text_and_sums_box_ = nullptr;
};

// The view among those the main window offers.
void install_balance_view();

}  // namespace valnor
