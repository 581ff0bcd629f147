#pragma once
// The rows of a read-only table as headless code computes them: how many there are, each
// cell's text, alignment and role, the columns they stand in, and the widest texts of those
// columns. A table widget asks only for the cells it draws, copies or prints, and sizes its
// columns by the widest texts the source names, so a source can compute a cell when it is
// asked instead of keeping every text.

#include <cstddef>
#include <string>
#include <string_view>

namespace valnor {

class Text_measure;

enum class Cell_alignment { left, centre, right };

// What a cell stands for, which the table turns into its colours.
enum class Cell_role {
  normal,
  // Worth the eye: a line with voucher files, the account the view was opened on.
  marked,
  // Text and background swapped: a date after today, a total under its figures.
  inverted,
  // What the user must mend: an unknown account, an amount that cannot be posted.
  invalid,
  // A heading row inside the rows: a sum account's name, a group's title.
  heading,
};

struct Source_cell {
  std::string text;
  Cell_alignment alignment = Cell_alignment::left;
  Cell_role role = Cell_role::normal;

  friend bool operator==(const Source_cell&, const Source_cell&) = default;
};

// A column of a read-only table, named beside the rows that fill it so that the two cannot
// disagree: the table takes its headings, alignment and width from this alone.
struct Source_column {
  // The heading's upper and lower line, each shown and printed where it stands; a heading of
  // one line leaves the other empty.
  std::string top;
  std::string bottom;
  Cell_alignment alignment = Cell_alignment::left;
  // In digit widths on screen and in characters on paper. Negative for a column that fits
  // itself to the room the others leave: on screen as wide as its widest text where the table
  // has room for it, on paper a share of the line.
  int width = 0;
  // Of a column that fits itself: its texts never show cut on screen, as posting stamps must
  // not. Such a column is as wide as its widest text, as a fixed column is, and the free texts
  // (names, texts) share what is left, cut with "…" where it is too little for them.
  bool whole_texts = false;

  friend bool operator==(const Source_column&, const Source_column&) = default;
};

class Row_source {
public:
  virtual ~Row_source() = default;

  virtual int row_count() const = 0;
  virtual int column_count() const = 0;
  // Row and column within the counts; anything else is a broken contract.
  virtual Source_cell cell(int row, int column) const = 0;
  // Of a column of fixed width: its longest text, empty when no cell of it shows any. A table
  // widens the column to it on screen and on paper, so that no amount shows cut, and narrows
  // it to no less than this and its heading where the texts beside it lack room. By default
  // every cell is asked; a source of many rows names it without that, as it knows its largest
  // amounts and numbers. A column within the count.
  virtual std::string widest_text(int column) const;
  // Of a column that fits itself: its widest text as the measure draws it, empty when no cell
  // of it shows any. The table makes the column as wide as this where it has room. By default
  // every cell is asked; a source of many rows finds it without that. Of a column of fixed
  // width the table asks this first, as the longest text need not be the widest, and takes
  // widest_text where it is empty: a source that names that may leave this empty. A column
  // within the count.
  virtual std::string widest_drawn_text(int column, Text_measure& measure) const;
};

// The longest text of the column's cells, each cell asked for: for sources of few rows.
std::string longest_cell_text(const Row_source& source, int column);
// The widest text of the column's cells as the measure draws them, each cell asked for: for
// sources of few rows.
std::string widest_drawn_cell_text(const Row_source& source, int column, Text_measure& measure);

// The longest of the texts it is given, in characters.
class Longest_text {
public:
  void add(std::string_view text);
  const std::string& text() const { return longest_; }

private:
  std::string longest_;
  std::size_t length_ = 0;
};

// The widest of the texts it is given as the measure draws them; the first of equal ones. The
// measure must outlive it.
class Widest_text {
public:
  explicit Widest_text(Text_measure& measure) : measure_(measure) {}
  void add(std::string_view text);
  const std::string& text() const { return widest_; }

private:
  Text_measure& measure_;
  std::string widest_;
  double width_ = -1.0;
};

}  // namespace valnor
