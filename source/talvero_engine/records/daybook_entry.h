#pragma once
// One daybook line exactly as the user typed it, and the files that hold such lines: the
// daybook ("kassekladde.csv"), the entries made after closing ("efterposteringer.csv") and
// the file that carries those entries to the next period's book.

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/simple_date.h"

namespace valnor {

// Eight texts, none of them interpreted here; the posting check reads them.
struct Daybook_entry {
  std::string bilag;
  std::string dato;
  std::string tekst;
  std::string konto;
  std::string moms;
  std::string til_debet;
  std::string fra_kredit;
  std::string modkonto;

  bool is_empty() const;
  // Whether anything beyond the voucher number and the date was typed.
  bool has_content() const;

  bool operator==(const Daybook_entry&) const = default;
};

// The eight column names, in field order.
std::vector<std::string> daybook_header();
std::vector<std::string> daybook_entry_to_row(const Daybook_entry& entry);
// Missing columns give empty texts; columns after the eighth are ignored.
Daybook_entry daybook_entry_from_row(const std::vector<std::string>& row);

// A line kept in a closed book for the next period's book, with the identity by which that
// book knows it again, so that a line imported twice is refused. Lines kept before lines had
// one, and lines of a file made elsewhere, have none.
//
// In the file that carries the lines to that book, the invoice each side of a line is posted
// on is named too (invoice_mark), so that a line never posts on another invoice of the same
// number there: empty for a side on no invoice, and unset where the file names no invoice at
// all, as files did before they named them.
struct Post_close_entry {
  Daybook_entry entry;
  std::string identity;
  std::optional<std::string> account_invoice;
  std::optional<std::string> contra_account_invoice;

  bool operator==(const Post_close_entry&) const = default;
};

// How a carried line names its invoice: the invoice date and the customer's uuid, which two
// invoices of one number in two books do not share, and the customer's name for messages.
std::string invoice_mark(const Simple_date& invoice_date, const std::string& customer_uuid,
                         const std::string& customer_name);
// Whether two marks name one invoice: the same date and customer, whatever the name.
bool same_invoice(std::string_view mark, std::string_view other);
// "<customer name>, <invoice date>" of a mark.
std::string invoice_mark_text(std::string_view mark);

// The lines, each with a new identity of its own.
std::vector<Post_close_entry> with_new_identities(const std::vector<Daybook_entry>& lines);

// The eight texts with ", " between them, for messages.
std::ostream& operator<<(std::ostream& stream, const Daybook_entry& entry);

// The header, then one row per entry. Throws std::runtime_error before writing anything
// when a text would not read back unchanged ("Kassekladde linje <n>, kolonne \"<column>\": <reason>"),
// and "Skrivefejl" after a row that left the stream failed.
void write_daybook(std::ostream& output, const std::vector<Daybook_entry>& entries);

// Every row after the header; empty lines are skipped. CSV errors pass through; a stream
// left bad gives "Læsefejl".
std::vector<Daybook_entry> read_daybook(std::istream& input);

// The same for lines kept for the next period's book: the daybook's columns, then
// "identitet", and where a line names an invoice "kontos faktura" and "modkontos faktura". A
// file without the identity column reads as lines without identities, one without the invoice
// columns as lines whose invoices are unset.
void write_post_close_entries(std::ostream& output, const std::vector<Post_close_entry>& entries);
std::vector<Post_close_entry> read_post_close_entries(std::istream& input);

// Writes the lines to a daybook file with its checksum, replacing the previous pair only
// when all is written. Throws std::runtime_error
// "Fejl ved skrivning af kassekladde til filen \"<path>\": <reason>".
void write_daybook_file(const std::filesystem::path& path, const std::vector<Daybook_entry>& entries);

// The same for lines kept for the next period's book ("efterposteringer.csv" and the file
// that carries them to that book), with the same error.
void write_post_close_entries_file(const std::filesystem::path& path, const std::vector<Post_close_entry>& entries);

// Reads a daybook file whose checksum must match. Throws std::runtime_error
// "Fejl ved læsning af fil med <role>, \"<path>\":\n<reason>"; role is "kassekladde" or
// "efterposteringer".
std::vector<Daybook_entry> read_daybook_file(const std::filesystem::path& path, std::string_view role);

// The same for lines kept for the next period's book; the role is "efterposteringer".
std::vector<Post_close_entry> read_post_close_entries_file(const std::filesystem::path& path);

}  // namespace valnor
