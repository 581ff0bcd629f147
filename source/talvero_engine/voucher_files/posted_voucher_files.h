#pragma once
// The posted voucher files of a book as their view lists them, with where its cursor
// starts, and the view's commands: show the file of the cursor row, copy files out.

#include "core/row_source.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/voucher_files/vouchers_panel_context.h"
#include "talvero_engine/vouchers/voucher_record.h"
#include "talvero_engine/vouchers/vouchers.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace valnor {

class Talvero_user_files;

// "Filen \"<target>\" findes allerede": the question put for each file that an export
// would overwrite.
std::string existing_file_question(const std::filesystem::path& target);

// Every posted file, one row each in the list's order, whatever voucher the view was opened
// for: that voucher only decides where the cursor starts. The view never changes the book,
// so it works alike in write-protected and closed books.
class Posted_voucher_files : public Row_source {
public:
  struct Cursor_cell {
    int row = 0;
    int column = 0;
    friend bool operator==(const Cursor_cell&, const Cursor_cell&) = default;
  };

  // What to do with a file that an export finds at its target.
  enum class Existing_file { overwrite, skip, abort };
  using Ask_about_existing_file = std::function<Existing_file(const std::filesystem::path& target)>;
  enum class Export_result { done, aborted };

  // A set number becomes the context's voucher to open on; an unset one leaves the context as
  // it is. Builds the rows.
  Posted_voucher_files(const Vouchers& vouchers, Vouchers_panel_context& context,
                       const Transaction_or_invoice_number& number);

  static constexpr int number_column = 0;
  static constexpr int name_column = 1;

  // The voucher number, right-aligned, and the stored name ("bilag 0012-1 faktura.pdf").
  int row_count() const override;
  int column_count() const override;
  Source_cell cell(int row, int column) const override;

  // The columns in their order, as the view shows and prints them; the name takes the width
  // the number leaves.
  static const std::vector<Source_column>& columns();

  // Builds the rows again and works out where the cursor goes.
  void update();
  // Where update() puts the cursor: on the first file of the context's voucher when it has
  // one; nowhere new when that voucher has no file (the cursor stays where it is); without a
  // voucher, on the cell the user left, brought inside the table.
  std::optional<Cursor_cell> cursor_after_update() const { return cursor_after_update_; }

  // The user moved the cursor: the view forgets the voucher it was opened for and remembers
  // the cell.
  void cursor_moved(int row, int column);

  // The entry of the context's cursor row, none when that row does not exist.
  std::optional<Voucher_record> current_record() const;
  // The entries of the rows first..end-1, and of every row, in the list's order.
  std::set<Voucher_record> records(int first_row, int end_row) const;
  std::set<Voucher_record> all_records() const;

  // Opens a copy of the cursor row's file under its stored name (open_voucher_copy), and only
  // that file, whatever else is selected. False when there is no such row.
  bool show_current() const;

  // Copies the files into the folder under their stored names. A file already there is
  // copied only when ask answers overwrite; skip leaves it; abort stops the export, which
  // then answers aborted. A copy that fails stops it with std::runtime_error "Fejl ved
  // kopiering af filen <name>: <reason>". Files copied before a stop stay, and the folder is
  // remembered as "kopi_bilag" however the export ends.
  Export_result export_files(const std::set<Voucher_record>& records, const std::filesystem::path& folder,
                             const Ask_about_existing_file& ask, Talvero_user_files& settings) const;

private:
  const Vouchers& vouchers_;
  Vouchers_panel_context& context_;
  std::vector<Voucher_record> rows_;
  std::optional<Cursor_cell> cursor_after_update_;
};

}  // namespace valnor
