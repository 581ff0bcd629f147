#include "book_printing/print_account_sheets.h"

#include "core/checks.h"
#include "core/utf_convert.h"
#include "printing/page_formatter.h"
#include "printing/print_line_layout.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace valnor {

namespace {

int print_alignment(Cell_alignment alignment) {
  switch (alignment) {
    case Cell_alignment::left:
      return Print_cell_format::left;
    case Cell_alignment::centre:
      return Print_cell_format::centre;
    case Cell_alignment::right:
      return Print_cell_format::right;
  }
  return Print_cell_format::left;
}

// The sheet's columns, each amount column as wide as the sheet's longest amount of it.
std::vector<Print_column_width> print_columns(const Account_sheet_rows& rows) {
  std::vector<Print_column_width> widths;
  const std::vector<Source_column>& columns = rows.columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Source_column& column = columns[i];
    const std::size_t heading = std::max(ucs_length(column.top), ucs_length(column.bottom));
    const std::size_t widest = std::max(heading, ucs_length(rows.widest_text(static_cast<int>(i))));
    widths.push_back({std::abs(column.width), column.width < 0, static_cast<int>(widest), static_cast<int>(heading)});
  }
  return widths;
}

// As every table is printed: the heading lines, the column headings' two lines, then a line
// for each row, the columns sharing the width.
void write_sheet(Text_printer& printer, const std::vector<std::string>& headings, const Account_sheet_rows& rows,
                 int characters_per_line) {
  const std::vector<Source_column>& columns = rows.columns();
  const std::vector<Print_column_width> widths = print_columns(rows);
  const std::vector<int> fitted = fit_print_widths(widths, characters_per_line);
  const std::vector<bool> giving = giving_way(widths, fitted);

  std::vector<Print_cell_format> formats;
  std::vector<std::string> tops;
  std::vector<std::string> bottoms;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    formats.push_back({fitted[i], print_alignment(columns[i].alignment), widths[i].fits_line, giving[i]});
    tops.push_back(columns[i].top);
    bottoms.push_back(columns[i].bottom);
  }

  Page_formatter formatter(printer);
  for (const std::string& heading : headings) formatter.add_heading(heading);
  formatter.add_heading(print_line(formats, tops));
  formatter.add_heading(print_line(formats, bottoms));
  std::vector<std::string> cells(columns.size());
  for (int row = 0; row < rows.row_count(); ++row) {
    for (int column = 0; column < rows.column_count(); ++column)
      cells[static_cast<std::size_t>(column)] = rows.cell(row, column).text;
    formatter << print_line(formats, cells) << '\n';
  }
  // A sheet whose entries all lie after the period has no rows, and still its page.
  if (rows.row_count() == 0) formatter << '\f';
}

}  // namespace

int account_sheets_line_width(const Account_sheets_printout& printout, int characters_per_line) {
  int line_width = characters_per_line;
  for (const Account_number& account : printout.accounts())
    line_width = std::max(line_width, print_line_width(print_columns(printout.rows(account)), characters_per_line));
  return line_width;
}

void print_account_sheets(const Account_sheets_printout& printout, std::unique_ptr<Text_printer> printer,
                          int characters_per_line) {
  check_precondition(printer != nullptr, "print_account_sheets", "printer != nullptr");
  // Owned here, the printer is destroyed by the exception that leaves this function, which
  // gives the document up instead of delivering the sheets written so far.
  const std::unique_ptr<Text_printer> owned = std::move(printer);
  for (const Account_number& account : printout.accounts()) {
    // Made before the sheet's pages are, so that a failure leaves no half sheet behind either.
    const Account_sheet_rows rows = printout.rows(account);
    write_sheet(*owned, printout.headings(account), rows, characters_per_line);
  }
  owned->finish();
}

}  // namespace valnor
