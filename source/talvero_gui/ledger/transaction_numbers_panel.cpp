/*
 * Shows the journal's voucher number series in a numbered single-row table that fills the panel,
 * and prints it under two headings.
 */
#include "talvero_gui/ledger/transaction_numbers_panel.h"

#include "talvero_engine/book/book.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

Transaction_numbers_table::Transaction_numbers_table(int x, int y, int w, int h, const Book& book)
    : General_display_table(x, y, w, h, Transaction_number_series::filler_column + 1, Style::single_row),
      series_(book) {
  // The row header is on, so the rows are numbered.
  row_header(1);
  col_header(1);
  lay_out_columns(*this, Transaction_number_series::columns(), Heading_lines::as_needed);
  show_rows(&series_);
}

Transaction_numbers_table::~Transaction_numbers_table() = default;

Transaction_numbers_panel::Transaction_numbers_panel(View_host& host) {
  const Book& book = host.book();
  // The table takes the panel's whole area and is made its resizable widget.
  table_ = add_widget<Transaction_numbers_table>(x(), y(), w(), h(), book);
  table_->add_print_heading("Oversigt over anvendte bilagsnumre");
  table_->add_print_heading(book.name());
  resizable(table_);
  end();
}

Transaction_numbers_panel::~Transaction_numbers_panel() = default;

void Transaction_numbers_panel::focus_when_shown() { table_->take_focus(); }

// The qualified name calls Printable_table_base's print directly, with no virtual dispatch on the
// table.
void Transaction_numbers_panel::print() { table_->Printable_table_base::print(); }

}  // namespace valnor
