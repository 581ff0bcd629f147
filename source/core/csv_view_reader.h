#pragma once
// A reader of the program's own CSV files that is given the bytes block by block and hands out
// each row's fields as views into them, so that a file of hundreds of thousands of rows is
// read without a string per field or a copy per line.

#include "core/csv.h"

#include <string>
#include <string_view>
#include <vector>

namespace valnor::csv {

// The fields of one row, each a view that stays valid until the reader's next call.
using View_row = std::vector<std::string_view>;

// Reads the dialect exactly as csv::reader does, with the same errors on the same lines, from
// blocks of any size: a line may run over any number of them. A line of plain text whose
// fields need no cleaning is split where it lies; any other line goes through the preparation
// and split of csv::reader.
//
//   view_reader reader(true, options{0, true});
//   for each block: reader.add_block(block); while (reader.next_row(row)) use(row);
//   at the end:     reader.end_input();      while (reader.next_row(row)) use(row);
class view_reader {
public:
  // With skip_first_row, line 1 is a header and the first row is line 2. A separator of 0 is
  // chosen from line 1, as csv::reader chooses it.
  view_reader(bool skip_first_row, options how);

  // The next bytes of the input. They must stay in place until next_row has returned false.
  void add_block(std::string_view block);
  // No bytes follow: a last line without a line end is a row too.
  void end_input();

  // The next row that the bytes given so far complete; false when there is none yet. Throws
  // the errors of csv::reader for the line that holds them.
  bool next_row(View_row& row);

  // The separator in use, known once line 1 has been read.
  char separator() const { return options_.separator; }

private:
  // A whole line without its line end, number n, made into the row.
  bool take_line(std::string_view line, View_row& row);
  // Splits a plain line in place; false when the line must take the general way.
  bool split_in_place(std::string_view line, View_row& row) const;
  // The general way: the line copied, prepared and split as csv::reader does it.
  void split_prepared(std::string_view line, View_row& row);

  options options_;
  bool skip_first_row_;
  bool ended_ = false;
  // The number of the last line taken; line 1 is taken first.
  int line_number_ = 0;
  std::string_view block_;
  // The start of a line that the blocks given so far do not end; it grows until its line end
  // comes. When line_in_carry_ is set, it holds the line handed out last.
  std::string carry_;
  bool line_in_carry_ = false;
  // Lines that take the general way, line 1 among them.
  std::string line_;
  Row fields_;
};

}  // namespace valnor::csv
