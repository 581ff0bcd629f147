// A table's printout: fixed-width lines of its cells' plain texts in pages with headings.

#include "ui_toolkit/tables/printable_table_base.h"

#include "core/character_count.h"
#include "core/logging.h"
#include "core/utf_convert.h"
#include "printing/page_formatter.h"
#include "printing/text_printer.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dialogues/print_dialogue.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/tables/table_print_layout.h"

#include <algorithm>
#include <exception>

namespace valnor {

void Printable_table_base::print() const { print(""); }

// The widths are measured once, before the dialogue, so the line width the dialogue is offered and
// the widths the rows are later fitted with come from the same texts.
void Printable_table_base::print(const std::string& closing_text) const {
  try {
    const std::vector<int> widest = widest_print_texts();
    const int line_width = print_line_width(print_columns(column_layouts_, widest), ui_style().print_line_chars);
    const std::unique_ptr<Text_printer> printer = run_print_dialogue(line_width);
    // No printer means the dialogue was left without printing, so nothing is printed and nothing
    // is shown.
    if (!printer) return;
    if (printer->good()) print_rows(*printer, widest, closing_text);
    // finish is called whether or not the printer was good and the rows were printed.
    printer->finish();
  } catch (const std::exception& error) {
    logging::log_error() << "Expanding_table::print exception " << error.what();
    show_exception_error("Fejl ved udskrift", error);
  }
}

// Prints into a printer the caller opened and keeps: no dialogue is shown and finish is not
// called, so the caller can go on printing after the table.
void Printable_table_base::write_to_printer(Text_printer& printer, const std::string& closing_text) const {
  if (!printer.good()) {
    logging::log_debug() << "Expanding_input_table::print: printer not open";
    return;
  }
  print_rows(printer, widest_print_texts(), closing_text);
}

// A row source computes a cell each time it is asked: asking every cell here would compute a
// journal of 200,000 entries whole before the print dialogue opens, and again while printing.
std::vector<int> Printable_table_base::widest_print_texts() const {
  Character_count characters;
  std::vector<int> widest;
  for (std::size_t column = 0; column < column_layouts_.size(); ++column) {
    const Column_layout& layout = column_layouts_[column];
    const int index = static_cast<int>(column);
    std::size_t most = 0;
    // Without a row source every row's cell is asked; with one, an auto-fitting column asks for
    // its widest drawn text and any other for its widest text. The heading is a floor: texts of at
    // most 4 characters under a 9-character heading give 9.
    if (!row_source_)
      most = longest_cell_text(index);
    else if (layout.auto_fit)
      most = ucs_length(row_source_->widest_drawn_text(index, characters));
    else
      most = ucs_length(row_source_->widest_text(index));
    widest.push_back(static_cast<int>(std::max(most, static_cast<std::size_t>(print_heading_chars(layout)))));
  }
  return widest;
}

std::size_t Printable_table_base::longest_cell_text(int column) const {
  std::size_t most = 0;
  // Measured with ucs_length, the same measure print_heading_chars uses for the headings.
  for (int row = 0; row < number_rows(); ++row)
    most = std::max(most, ucs_length(get_display_data(row, column, false).plain_text()));
  return most;
}

void Printable_table_base::print_rows(Text_printer& printer, const std::vector<int>& widest,
                                      const std::string& closing_text) const {
  const std::vector<Print_column_width> columns = print_columns(column_layouts_, widest);
  // The widths are fitted to the characters per line of the printer's driver, which may differ
  // from the line width measured before the dialogue.
  const std::vector<int> widths = fit_print_widths(columns, printer.implementation().driver().characters_per_line());
  const std::vector<bool> giving = giving_way(columns, widths);
  std::vector<Print_cell_format> formats;
  std::vector<std::string> tops;
  std::vector<std::string> bottoms;
  for (std::size_t column = 0; column < column_layouts_.size(); ++column) {
    formats.push_back(print_cell_format(column_layouts_[column], widths[column]));
    // A column that giving_way marks is cut at whole words.
    formats.back().whole_words = giving[column];
    tops.push_back(column_layouts_[column].top);
    bottoms.push_back(column_layouts_[column].bottom);
  }

  Page_formatter formatter(printer);
  int headings = 0;
  for (const std::string& line : print_heading_lines_) headings = formatter.add_heading(line);
  while (headings < 2) headings = formatter.add_heading("");
  formatter.add_heading(print_line(formats, tops));
  formatter.add_heading(print_line(formats, bottoms));

  // Reused for every row: each row overwrites the cells before its line is built.
  std::vector<std::string> cells(column_layouts_.size());
  for (int row = 0; row < number_rows(); ++row) {
    for (int column = 0; column < number_columns_; ++column)
      cells[column] = get_display_data(row, column, false).plain_text();
    formatter << print_line(formats, cells) << '\n';
  }
  // Each row ends with a newline, so the closing text starts on a line of its own.
  formatter << closing_text;
}

}  // namespace valnor
