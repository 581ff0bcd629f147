/*
 * Turns daybook lines into CSV rows and back, and writes and reads the daybook and the post-close
 * entries. Post-close entries are daybook rows with an identity column, plus two invoice columns
 * when any line names an invoice. Writing checks every row against the file format before any
 * output, then writes through csv::writer. Reading collects every non-empty row after the header
 * and maps columns by position, so missing columns give empty or unset fields. Invoice marks join
 * a date, a customer identity and a name into one text that is compared by date and identity only.
 */
#include "talvero_engine/records/daybook_entry.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/csv.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/uuid_text.h"
#include "talvero_engine/records/book_file.h"

namespace valnor {

namespace {

const csv::options written_as{';', true};

}  // namespace

// bilag and dato do not count as content: a line with only a voucher number and a date is not
// empty, yet has_content is false for it.
bool Daybook_entry::is_empty() const { return bilag.empty() && dato.empty() && !has_content(); }

bool Daybook_entry::has_content() const {
  return !tekst.empty() || !konto.empty() || !moms.empty() || !til_debet.empty() || !fra_kredit.empty() ||
         !modkonto.empty();
}

std::vector<std::string> daybook_header() {
  return {"bilag", "dato", "tekst", "konto", "moms", "til (debet)", "fra (kredit)", "modkonto"};
}

std::vector<std::string> daybook_entry_to_row(const Daybook_entry& entry) {
  return {entry.bilag, entry.dato,      entry.tekst,      entry.konto,
          entry.moms,  entry.til_debet, entry.fra_kredit, entry.modkonto};
}

// Columns 0 to 7 follow daybook_header order; a short row gives empty fields, and columns from 8
// on are left to read_post_close_entries.
Daybook_entry daybook_entry_from_row(const std::vector<std::string>& row) {
  return {csv::field_or_empty(row, 0), csv::field_or_empty(row, 1), csv::field_or_empty(row, 2),
          csv::field_or_empty(row, 3), csv::field_or_empty(row, 4), csv::field_or_empty(row, 5),
          csv::field_or_empty(row, 6), csv::field_or_empty(row, 7)};
}

std::string invoice_mark(const Simple_date& invoice_date, const std::string& customer_uuid,
                         const std::string& customer_name) {
  // The three parts are joined with single blanks; split_mark takes the first two blanks as the
  // ends of the date and the identity.
  return invoice_date.to_iso_text() + " " + customer_uuid + " " + customer_name;
}

namespace {

// The date and the customer's uuid of a mark, and the name after them.
std::pair<std::string_view, std::string_view> split_mark(std::string_view mark) {
  const std::size_t date_end = mark.find(' ');
  // Example: "D U Name Two" gives date_end 1 and uuid_end 3, so the pair is ("D U", "Name Two").
  // With fewer than two blanks, the whole mark is the first part and the name is empty.
  const std::size_t uuid_end = date_end == std::string_view::npos ? date_end : mark.find(' ', date_end + 1);
  if (uuid_end == std::string_view::npos) return {mark, ""};
  return {mark.substr(0, uuid_end), mark.substr(uuid_end + 1)};
}

}  // namespace

bool same_invoice(std::string_view mark, std::string_view other) {
  // The name is left out, so lines marked before and after a change of the customer's name still
  // count as one invoice.
  return split_mark(mark).first == split_mark(other).first;
}

std::string invoice_mark_text(std::string_view mark) {
  const std::string_view date = mark.substr(0, mark.find(' '));
  // "D U Name Two" gives "Name Two, D"; the date is whatever comes before the first blank.
  return std::string(split_mark(mark).second) + ", " + std::string(date);
}

std::vector<Post_close_entry> with_new_identities(const std::vector<Daybook_entry>& lines) {
  std::vector<Post_close_entry> entries;
  entries.reserve(lines.size());
  // Each line gets a fresh identity and unset invoice fields, as if read from a file without
  // invoice columns.
  for (const Daybook_entry& line : lines) entries.push_back({line, new_uuid_text(), std::nullopt, std::nullopt});
  return entries;
}

std::ostream& operator<<(std::ostream& stream, const Daybook_entry& entry) {
  return stream << entry.bilag << ", " << entry.dato << ", " << entry.tekst << ", " << entry.konto << ", " << entry.moms
                << ", " << entry.til_debet << ", " << entry.fra_kredit << ", " << entry.modkonto;
}

namespace {

// A text that the reader would give back changed (a line break, a blank at an end, more than
// a field holds) is refused before anything is written, so that a save never stores lines
// that differ from the ones on the screen.
void write_rows(std::ostream& output, const csv::Row& header, const std::vector<csv::Row>& rows) {
  // All rows are checked before the writer is made, so a refused save writes nothing, not even the
  // header; line numbers count from 1 and leave out the header.
  for (std::size_t line = 0; line < rows.size(); ++line) {
    const Row_storage_problem problem = row_storage_problem(rows[line], written_as);
    if (problem.field)
      throw std::runtime_error(Message_builder() << "Kassekladde linje " << line + 1 << ", kolonne \""
                                                 << header[*problem.field] << "\": " << problem.reason);
    if (!problem.reason.empty())
      throw std::runtime_error(Message_builder() << "Kassekladde linje " << line + 1 << ": " << problem.reason);
  }
  csv::writer writer(output, header, written_as);
  for (const csv::Row& row : rows) {
    writer.write_row(row);
    if (!output) throw std::runtime_error("Skrivefejl");
  }
}

// Every row after the header, empty lines skipped.
std::vector<csv::Row> read_rows(std::istream& input) {
  std::vector<csv::Row> rows;
  csv::reader reader(input, true, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row))
    if (!row.empty()) rows.push_back(row);
  // get_line stops at the end and on a failure alike; bad() separates a read error from the end of
  // input.
  if (input.bad()) throw std::runtime_error("Læsefejl");
  return rows;
}

// The identity column follows the eight daybook columns, and the two invoice columns come after
// it, in the order write_post_close_entries adds them.
constexpr std::size_t identity_column = 8;
constexpr std::size_t account_invoice_column = 9;
constexpr std::size_t contra_account_invoice_column = 10;

// Unset where the file has no such column.
std::optional<std::string> optional_field(const csv::Row& row, std::size_t column) {
  // Unset for a short row, the empty text for a field that is present but empty, so a file without
  // invoice columns can be told from a line on no invoice.
  if (row.size() <= column) return std::nullopt;
  return row[column];
}

}  // namespace

void write_daybook(std::ostream& output, const std::vector<Daybook_entry>& entries) {
  std::vector<csv::Row> rows;
  rows.reserve(entries.size());
  for (const Daybook_entry& entry : entries) rows.push_back(daybook_entry_to_row(entry));
  write_rows(output, daybook_header(), rows);
}

std::vector<Daybook_entry> read_daybook(std::istream& input) {
  std::vector<Daybook_entry> entries;
  for (const csv::Row& row : read_rows(input)) entries.push_back(daybook_entry_from_row(row));
  return entries;
}

void write_post_close_entries(std::ostream& output, const std::vector<Post_close_entry>& entries) {
  csv::Row header = daybook_header();
  header.push_back("identitet");
  // Lines on no invoice are written as before files named invoices, which every version reads.
  const bool names_invoices = std::ranges::any_of(entries, [](const Post_close_entry& entry) {
    // value_or treats an unset and an empty invoice alike, so only a non-empty one adds the
    // columns.
    return !entry.account_invoice.value_or("").empty() || !entry.contra_account_invoice.value_or("").empty();
  });
  // Once any line names an invoice, every row gets both columns, with "" for lines on none;
  // reading such a file back gives "" rather than unset for those lines.
  if (names_invoices) header.insert(header.end(), {"kontos faktura", "modkontos faktura"});
  std::vector<csv::Row> rows;
  rows.reserve(entries.size());
  for (const Post_close_entry& entry : entries) {
    rows.push_back(daybook_entry_to_row(entry.entry));
    rows.back().push_back(entry.identity);
    if (names_invoices)
      rows.back().insert(rows.back().end(),
                         {entry.account_invoice.value_or(""), entry.contra_account_invoice.value_or("")});
  }
  write_rows(output, header, rows);
}

std::vector<Post_close_entry> read_post_close_entries(std::istream& input) {
  std::vector<Post_close_entry> entries;
  for (const csv::Row& row : read_rows(input))
    entries.push_back({daybook_entry_from_row(row), csv::field_or_empty(row, identity_column),
                       optional_field(row, account_invoice_column),
                       optional_field(row, contra_account_invoice_column)});
  return entries;
}

void write_daybook_file(const std::filesystem::path& path, const std::vector<Daybook_entry>& entries) {
  logging::log_debug() << "saving daybook to " << path.string();
  write_book_file(path, "kassekladde", [&](std::ostream& output) { write_daybook(output, entries); });
  logging::log_debug() << "daybook saved to \"" << path.string() << "\"";
}

void write_post_close_entries_file(const std::filesystem::path& path, const std::vector<Post_close_entry>& entries) {
  logging::log_debug() << "saving post-close entries to " << path.string();
  write_book_file(path, "kassekladde", [&](std::ostream& output) { write_post_close_entries(output, entries); });
}

std::vector<Daybook_entry> read_daybook_file(const std::filesystem::path& path, std::string_view role) {
  std::vector<Daybook_entry> entries;
  // The role is passed through to read_book_file, so the caller chooses which role the file is
  // read under.
  read_book_file(path, role, [&](std::istream& input) { entries = read_daybook(input); });
  return entries;
}

std::vector<Post_close_entry> read_post_close_entries_file(const std::filesystem::path& path) {
  std::vector<Post_close_entry> entries;
  read_book_file(path, "efterposteringer", [&](std::istream& input) { entries = read_post_close_entries(input); });
  return entries;
}

}  // namespace valnor
