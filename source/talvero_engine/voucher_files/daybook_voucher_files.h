#pragma once
// The voucher files of one daybook voucher list as the voucher-files dialogue shows and
// changes them: a row per file, and the dialogue's commands as operations that either
// succeed or throw a Danish message for the user.

#include "core/row_source.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/vouchers/daybook_voucher_record.h"
#include "talvero_engine/vouchers/daybook_vouchers.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

class Book;
class Talvero_user_files;

// Why a name typed for a voucher file cannot be stored, as the user is told it: "Filnavnet
// må ikke være tomt", or the name followed by the characters that may be used. Empty when
// the name may be stored.
std::string voucher_file_name_problem(std::string_view name);

// "Filnavnet \"<requested>\"\ner blevet forkortet til \"<result>\"": the text of the box
// "Filnavnet var for langt".
std::string shortened_name_text(std::string_view requested, std::string_view result);

// Each row keeps a copy of its list entry. The rows follow the list's order when they are
// built; a renumbered or renamed file keeps its row until update() builds them again, so the
// row the user edited stays where it was. Operations that add or remove files build the rows
// again themselves, failed or not.
class Daybook_voucher_files : public Row_source {
public:
  // A typed name that a voucher file cannot have; the message is its problem as
  // voucher_file_name_problem words it, which the dialogue shows in its own box.
  class unusable_name : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };

  // One file the user chose or dropped, and what became of it.
  struct Addition {
    std::filesystem::path file;
    bool added = false;
    // The stem had to be cut; stem is the one listed.
    bool shortened = false;
    std::string stem;
    // Why the file was not added.
    std::string error;
  };

  // A file whose name changed: its new entry, and whether the stem had to be cut to fit.
  struct Renaming {
    Daybook_voucher_record record;
    bool shortened = false;
    // Both with the extension, for shortened_name_text.
    std::string requested_name;
    std::string stored_name;
  };

  // list null: the book's own daybook voucher list, every change made through the book, which
  // refuses a write-protected book. Otherwise that list (an invoice's own), and the book is
  // not touched. An unset number shows every file with a number column the user may edit; a
  // set one shows no number column, and every file added goes under it.
  Daybook_voucher_files(Book& book, Daybook_vouchers* list, const Transaction_or_invoice_number& number);

  bool has_number_column() const { return !number_.is_valid(); }
  // -1 without a number column.
  int number_column() const { return has_number_column() ? 0 : -1; }
  int name_column() const { return number_column() + 1; }
  int type_column() const { return number_column() + 2; }

  // The voucher number (empty when unset), the stem of the original name, its extension with
  // the dot.
  int row_count() const override;
  int column_count() const override;
  Source_cell cell(int row, int column) const override;

  // The columns in their order, as the dialogue shows and prints them: without a number
  // column, those after it. The name takes the width the others leave.
  const std::vector<Source_column>& columns() const;

  const Daybook_voucher_record& record(int row) const;
  // The entries of the rows first..end-1, in the list's order.
  Daybook_voucher_set records(int first_row, int end_row) const;

  // Builds the rows again in the list's order.
  void update();

  // Adds each file under the voucher number, in the given order; a file that fails is
  // reported in its Addition and the next one is tried. Builds the rows again.
  std::vector<Addition> add_files(const std::vector<std::filesystem::path>& files);
  // The same for files from the chooser, whose folder is then remembered as "læs_bilag";
  // nothing chosen remembers nothing.
  std::vector<Addition> add_chosen_files(const std::vector<std::filesystem::path>& files,
                                         Talvero_user_files& settings);

  // Moves the row's file to the number typed into its number cell: empty for no number, else
  // a voucher number ("12", "F7") and nothing more. Nothing when the number is the row's own.
  // Anything else is refused with "\"<text>\" er ikke et gyldigt bilagsnummer" and the file
  // keeps its number. Only with a number column.
  std::optional<Daybook_voucher_record> renumber(int row, std::string_view text);

  // Gives the row's file the stem typed into its name cell, keeping its extension and its
  // stored file. Nothing when the stem is the row's own. An empty (or blank) stem is refused
  // with "Navnet må ikke være tomt", a stem with a character a voucher file may not have with
  // unusable_name; the list cleans the stem and cuts a long one, which Renaming tells.
  std::optional<Renaming> rename(int row, std::string_view stem);

  // "Bekræft fjernelse af disse kladdebilag:\n" and a line per file: "bilag <number>, "
  // when it has a number, then its original name.
  std::string removal_question(const Daybook_voucher_set& records) const;
  // Removes the files in order; a failure stops there, with the files before it removed.
  // Builds the rows again.
  void remove(const Daybook_voucher_set& records);

  // Opens a copy of each file under its original name (open_voucher_copy); a failure stops
  // there.
  void show(const Daybook_voucher_set& records) const;

  // Copies every file of the list into the folder under its original name, never
  // overwriting: a taken name becomes "<stem>(N)<extension>". The folder is remembered as
  // "kopi_bilag" whether the copying succeeds or not.
  void export_files(const std::filesystem::path& folder, Talvero_user_files& settings) const;

private:
  const Daybook_vouchers& list() const;
  // The rows were built from the list; a file that has left it since is refused with a
  // Danish message, never taken for a broken contract.
  void check_listed(const Daybook_voucher_record& record) const;

  Book& book_;
  Daybook_vouchers* own_list_;
  Transaction_or_invoice_number number_;
  std::vector<Daybook_voucher_record> rows_;
};

}  // namespace valnor
