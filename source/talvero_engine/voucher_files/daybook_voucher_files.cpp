/*
 * Backs the voucher-files dialogue with a table over a daybook voucher list and carries out the
 * dialogue's commands. On every call, own_list_ decides whether a change goes to the given list or
 * through the book, and list() reads from the same source. rows_ is a copy of the list's entries:
 * add_files and remove rebuild it through update(), while renumber and rename replace only the
 * edited row. Before an entry is changed or removed, check_listed confirms that the copied entry
 * is still in the list, because the list may have changed since the rows were built.
 */
#include "talvero_engine/voucher_files/daybook_voucher_files.h"

#include "core/bounded_int.h"
#include "core/checks.h"
#include "core/invoice_number.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/book_lookups.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/voucher_files/voucher_copy_opener.h"
#include "talvero_engine/vouchers/voucher_file_names.h"

namespace valnor {

namespace {

// Used for both messages and log lines, and the text goes through sanitize_utf8 before it is
// quoted.
std::string in_quotes(std::string_view text) { return "\"" + sanitize_utf8(text) + "\""; }

std::string original_name(const Daybook_voucher_record& record) { return record.original_filename.string(); }

// The name without the extension that extension_text finds: "scan.pdf" gives "scan", and a name
// that has no extension comes back whole.
std::string stem_of(const std::string& name) { return name.substr(0, name.size() - extension_text(name).size()); }

// A voucher number typed into a cell: the whole text, blanks aside, is a transaction number
// or "F" and an invoice number. Nothing for anything else, such as "12x" or "0", which the
// number's own reading would take as 12 or as no number at all.
std::optional<Transaction_or_invoice_number> typed_voucher_number(std::string_view text) {
  const std::string number = trim_blanks(text);
  // Blank text is an accepted answer: the unset number, which moves the file to no voucher number.
  if (number.empty()) return Transaction_or_invoice_number();
  const bool invoice = looks_like_invoice_number(number.data(), number.size());
  // An invoice number drops its first character before the digits are read: "F7" reads 7 as an
  // invoice number, and "12" reads 12 as a transaction number.
  const std::optional<std::int64_t> value = detail::read_plain_integer(invoice ? number.substr(1) : number);
  if (!value) return std::nullopt;
  const Transaction_or_invoice_number result =
      invoice ? Transaction_or_invoice_number(Invoice_number(*value)) : Transaction_or_invoice_number(Transaction_number(*value));
  // A value that reads in full must also count as valid for its number type; if it does not, the
  // result is nothing, as for text that is not a number.
  if (!result.is_valid()) return std::nullopt;
  return result;
}

}  // namespace

std::string voucher_file_name_problem(std::string_view name) {
  logging::log_debug() << "validate_filename: " << in_quotes(name);
  // The empty name is tested first so that it gets its own message rather than the list of allowed
  // characters.
  if (name.empty()) return "Filnavnet må ikke være tomt";
  if (!is_usable_voucher_file_name(name))
    return in_quotes(name) + "\ner ikke et anvendeligt filnavn\n" +
           "kun disse specialtegn samt mellemrum kan anvendes:\n!#$%&'()+,-.;=@[]_`{}";
  return {};
}

std::string shortened_name_text(std::string_view requested, std::string_view result) {
  return "Filnavnet " + in_quotes(requested) + "\ner blevet forkortet til " + in_quotes(result);
}

Daybook_voucher_files::Daybook_voucher_files(Book& book, Daybook_vouchers* list,
                                             const Transaction_or_invoice_number& number)
    : book_(book), own_list_(list), number_(number) {
  // The rows are built at once, so the table is filled before any cell is asked for.
  update();
}

int Daybook_voucher_files::row_count() const { return static_cast<int>(rows_.size()); }

// The type column is always last, so the count is 3 with a number column and 2 without.
int Daybook_voucher_files::column_count() const { return type_column() + 1; }

Source_cell Daybook_voucher_files::cell(int row, int column) const {
  check_precondition(column >= 0 && column < column_count(), "Daybook_voucher_files::cell",
                     "column >= 0 && column < column_count()");
  const Daybook_voucher_record& entry = record(row);
  // number_column() is -1 without a number column, so this test never matches then, and the name
  // and type columns become 0 and 1.
  if (column == number_column()) return {entry.transaction_number.to_text(), Cell_alignment::right};
  const std::string name = original_name(entry);
  if (column == name_column()) return {stem_of(name)};
  return {extension_text(name)};
}

const std::vector<Source_column>& Daybook_voucher_files::columns() const {
  static const std::vector<Source_column> with_number = {
      {"bilags-", "nummer", Cell_alignment::right, 8},
      {"filnavn", "", Cell_alignment::left, -25},
      {"filtype", "", Cell_alignment::left, 8},
  };
  // Dropping the first entry keeps this vector's order in step with name_column() and
  // type_column() when there is no number column.
  static const std::vector<Source_column> without_number(with_number.begin() + 1, with_number.end());
  return has_number_column() ? with_number : without_number;
}

const Daybook_voucher_record& Daybook_voucher_files::record(int row) const {
  check_precondition(row >= 0 && row < row_count(), "Daybook_voucher_files::record", "row < row_count()");
  return rows_[static_cast<std::size_t>(row)];
}

Daybook_voucher_set Daybook_voucher_files::records(int first_row, int end_row) const {
  Daybook_voucher_set result;
  // record() checks each row, so a range beyond the rows fails its precondition; first_row >=
  // end_row gives an empty set.
  for (int row = first_row; row < end_row; ++row) result.insert(record(row));
  return result;
}

void Daybook_voucher_files::update() {
  logging::log_debug() << "Daybook_voucher_files::update";
  const Daybook_voucher_set& entries = list().voucher_list();
  // The rows are copies, so an entry taken from rows_ may have left the list by the time a command
  // uses it; check_listed tests for that.
  rows_.assign(entries.begin(), entries.end());
}

std::vector<Daybook_voucher_files::Addition> Daybook_voucher_files::add_files(
    const std::vector<std::filesystem::path>& files) {
  std::vector<Addition> additions;
  for (const std::filesystem::path& file : files) {
    Addition addition;
    addition.file = file;
    try {
      const Voucher_add_result result =
          own_list_ ? own_list_->add(number_, file) : book_.add_daybook_voucher(number_, file);
      addition.added = true;
      addition.shortened = result.truncated;
      addition.stem = result.name;
      if (result.truncated)
        logging::log_debug() << "file name '" << file.filename().string() << "' truncated to '" << result.name << "'";
    } catch (const std::exception& error) {
      logging::log_error() << "Fejl ved tilføjelse af bilag: " << error.what();
      addition.error = platform::failure_text(error);
    }
    additions.push_back(std::move(addition));
  }
  // Rebuilt once after the whole batch, whether or not the files were added, because any one of
  // them may have changed the list.
  update();
  return additions;
}

std::vector<Daybook_voucher_files::Addition> Daybook_voucher_files::add_chosen_files(
    const std::vector<std::filesystem::path>& files, Talvero_user_files& settings) {
  std::vector<Addition> additions = add_files(files);
  // Only the first file's folder is remembered.
  if (!files.empty()) settings.set_remembered_folder(voucher_source_folder_key, files.front().parent_path());
  return additions;
}

std::optional<Daybook_voucher_record> Daybook_voucher_files::renumber(int row, std::string_view text) {
  // A set number_ means the table has no number cell to type into, so a call made then breaks the
  // precondition.
  check_precondition(has_number_column(), "Daybook_voucher_files::renumber", "!number.is_valid()");
  const Daybook_voucher_record& entry = record(row);
  const std::optional<Transaction_or_invoice_number> number = typed_voucher_number(text);
  if (!number) throw std::runtime_error(Message_builder() << in_quotes(text) << " er ikke et gyldigt bilagsnummer");
  // The comparison follows the reading, so " 12 " typed for a file already numbered 12 changes
  // nothing.
  if (*number == entry.transaction_number) return std::nullopt;
  logging::log_debug() << "row " << row << ", transaction number change from " << entry.transaction_number << " to "
                       << *number;
  // The listing is checked only after the typed text is accepted, so a bad number is reported even
  // for a file that has left the list.
  check_listed(entry);
  const Daybook_voucher_record changed = own_list_ ? own_list_->change_transaction_number(entry, *number)
                                                   : book_.change_daybook_voucher_transaction_number(entry, *number);
  // Only this row takes the changed entry; the rows are not rebuilt, so the row stays where it was
  // even if the new number would place it elsewhere in the list.
  rows_[static_cast<std::size_t>(row)] = changed;
  return changed;
}

std::optional<Daybook_voucher_files::Renaming> Daybook_voucher_files::rename(int row, std::string_view stem) {
  const Daybook_voucher_record& entry = record(row);
  const std::string old_name = original_name(entry);
  // The untrimmed stem is compared, so adding a trailing blank counts as a change and goes on to
  // the checks below.
  if (stem == stem_of(old_name)) return std::nullopt;
  logging::log_debug() << "stem of filename changed from " << in_quotes(stem_of(old_name)) << " to "
                       << in_quotes(stem);
  // A stem of blanks alone is refused here with its own message, because voucher_file_name_problem
  // tests only for the empty name.
  if (trim_blanks(stem).empty()) throw std::runtime_error("Navnet må ikke være tomt");
  const std::string problem = voucher_file_name_problem(stem);
  if (!problem.empty()) throw unusable_name(problem);
  check_listed(entry);
  Renaming renaming;
  // The old extension is appended to the typed stem, so the name cell cannot change the file type.
  renaming.requested_name = std::string(stem) + extension_text(old_name);
  logging::log_debug() << "new_original_name " << in_quotes(renaming.requested_name);
  renaming.record = own_list_ ? own_list_->change_original_filename(entry, renaming.requested_name)
                              : book_.change_daybook_voucher_original_filename(entry, renaming.requested_name);
  // Whether the stem was cut is found by limiting the typed stem again here, apart from the change
  // the list makes.
  renaming.shortened = limited_voucher_stem(stem).truncated;
  // Taken from the returned entry, so it holds the name after the list has cleaned and cut the
  // stem.
  renaming.stored_name = original_name(renaming.record);
  rows_[static_cast<std::size_t>(row)] = renaming.record;
  return renaming;
}

std::string Daybook_voucher_files::removal_question(const Daybook_voucher_set& records) const {
  std::string question = "Bekræft fjernelse af disse kladdebilag:\n";
  for (const Daybook_voucher_record& entry : records) {
    // A file with an unset number gets no "bilag" part, only its name.
    if (entry.transaction_number.is_valid()) question += "bilag " + entry.transaction_number.to_text() + ", ";
    question += original_name(entry) + "\n";
  }
  return question;
}

void Daybook_voucher_files::remove(const Daybook_voucher_set& records) {
  try {
    for (const Daybook_voucher_record& entry : records) {
      check_listed(entry);
      if (own_list_)
        own_list_->remove(entry);
      else
        book_.remove_daybook_voucher(entry);
    }
  } catch (const std::exception&) {
    // The rows are rebuilt before the error is passed on, because the entries before the failing
    // one are already gone.
    update();
    throw;
  }
  logging::log_debug() << "done, update table";
  update();
}

void Daybook_voucher_files::show(const Daybook_voucher_set& records) const {
  for (const Daybook_voucher_record& entry : records)
    open_voucher_copy(original_name(entry), [&](const std::filesystem::path& target) { list().copy(entry, target); });
}

void Daybook_voucher_files::export_files(const std::filesystem::path& folder, Talvero_user_files& settings) const {
  try {
    list().copy_all_noclobber(folder);
  } catch (const std::exception&) {
    // The folder is remembered before the error is rethrown, as it is after a successful copy.
    settings.set_remembered_folder(voucher_copy_folder_key, folder);
    throw;
  }
  settings.set_remembered_folder(voucher_copy_folder_key, folder);
}

const Daybook_vouchers& Daybook_voucher_files::list() const {
  return own_list_ ? *own_list_ : book_.daybook_vouchers();
}

void Daybook_voucher_files::check_listed(const Daybook_voucher_record& record) const {
  if (!list().voucher_list().contains(record))
    throw std::runtime_error(Message_builder() << "Bilagsfilen " << in_quotes(original_name(record))
                                               << " findes ikke længere blandt kladdebilagene");
}

}  // namespace valnor
