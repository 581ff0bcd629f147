#pragma once
// Reader and writer of the one CSV dialect that every data file of the program uses.

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace valnor::csv {

// UTF-8 text, one row per line (LF and CR LF read the same), fields split by one separator
// byte; a field that starts with a double quote runs to the next lone double quote, and two
// double quotes inside it stand for one.
using Row = std::vector<std::string>;

struct options {
  // The byte between fields. A reader given 0 chooses among ';', TAB and ',' from line 1.
  char separator = ';';
  // Whether the writer puts non-empty fields in double quotes. The reader always honours them.
  bool quote = true;
  // With quote, empty fields get their double quotes too, so that an empty last field reads
  // back as a field instead of as a shorter row.
  bool quote_empty = false;
};

// What the reader keeps of a line and of a field; longer text is cut.
inline constexpr int max_line_code_points = 4096;
inline constexpr int max_field_code_points = 256;
// A longer line is refused, so that a file without line ends is never read whole.
inline constexpr std::size_t max_line_bytes = 65536;

class reader {
public:
  // Reads and checks line 1 at once. With skip_first_row, line 1 is a header: get_line starts
  // with line 2, and a parse error in line 1 only leaves first_row() empty. Without it, line 1
  // is data and its parse error is reported like that of any other line.
  reader(std::istream& input, bool skip_first_row, options how);

  // Empties the row and fills it with the next row. Afterwards, when the stream has failed
  // (see operator bool), the input had ended and the row is not a row of the file.
  reader& get_line(Row& row);

  // False once the stream has failed, which ends the caller's reading loop.
  explicit operator bool() const { return !input_.fail(); }

  // Line 1 as split when the separator was chosen.
  const Row& first_row() const { return first_row_; }

  // The line of the file that the last row came from, counting from 1, blank lines included;
  // callers name it in their own errors about the row.
  int line_number() const { return line_number_; }

private:
  std::istream& input_;
  options options_;
  bool first_row_pending_;
  int line_number_ = 1;
  Row first_row_;
  // The line being read, and the bytes it is read into: kept so that their memory serves
  // every line of the file.
  std::vector<char> buffer_;
  std::string line_;
};

class writer {
public:
  // Writes the header row at once when it has any field.
  writer(std::ostream& output, const Row& header, options how);
  writer(std::ostream& output, options how);

  // Writes one row ending in "\n". TAB is written as a space, other control bytes are left out.
  // The stream is not tested here: callers test it after writing.
  void write_row(const Row& row);

private:
  std::ostream& output_;
  options options_;
  // The line being written, whose memory serves every row.
  std::string line_;
};

// True when every field is empty, also for a row without fields.
bool all_fields_empty(const Row& row);

// A copy of the field at index, or "" when the row is shorter: a missing column reads as empty.
std::string field_or_empty(const Row& row, std::size_t index);

// Why a field, written with these options, would not read back exactly as it is: "" when it
// would, else the reason in Danish. Callers that build records refuse such text so that a
// save never stores something that the next load changes.
std::string field_round_trip_problem(std::string_view field, const options& how);

// The same for a whole row, whose line also has to fit what the reader keeps. Empty fields at
// the end of a row read back as missing, which field_or_empty makes the same.
std::string row_round_trip_problem(const Row& row, const options& how);

// What every reader of the dialect does with a line, so that each reads a file alike.
namespace detail {

// Throws std::runtime_error "For lang linje i filen, linje <n>: mere end <max_line_bytes> byte".
[[noreturn]] void line_too_long(int line_number);

// Checks line 1 (too_long when it was cut at max_line_bytes) and prepares it; returns the
// separator, chosen from it when separator is 0, and fills first_row with its fields. A parse
// error of line 1 is reported only when the line is no header.
char read_first_line(std::string& line, bool too_long, bool skip_first_row, char separator, Row& first_row);

// Refuses a line that is not UTF-8 or holds a control byte other than TAB, repairs and cuts
// an over-long one, and drops its line end.
void prepare_line(std::string& line, int line_number);

// The fields of a prepared line, each cleaned; throws the parse error naming the line.
void split_line(std::string_view line, char separator, int line_number, Row& row);

// The bytes of the well-formed UTF-8 character at the position (1 for ASCII); 0 for an
// ill-formed one: an overlong form, a surrogate, a value beyond U+10FFFF or a cut-off sequence.
std::size_t well_formed_character_length(std::string_view text, std::size_t position);

// True when prepare_line leaves the line as it is, apart from its line end: well-formed UTF-8
// (no overlong forms, surrogates, values beyond U+10FFFF or cut-off sequences), no byte-order
// mark at its start, and no more code points than a line keeps. Nearly every line of a data
// file is, and then skips the decoding and encoding, which would cost more than all the rest
// of its reading.
bool is_kept_as_it_is(std::string_view line);

}  // namespace detail

}  // namespace valnor::csv
