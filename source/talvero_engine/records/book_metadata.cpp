/*
 * Keeps a book's master data as a map from key to text, plus a save counter held apart from the
 * map. Every setter goes through store. The ones that touch the name or either UUID then call
 * update_id, which digests those three values into "Id"; when the digest changes, it clears the
 * remote-copy time and resets the counter to 1. The counter enters the map only in
 * write_to_stream, which can raise it before writing, and it is read back from the "generation"
 * row. read_book_metadata and write_book_metadata wrap the stream form with the checksummed
 * book-file helpers.
 */
#include "talvero_engine/records/book_metadata.h"

#include <climits>
#include <fstream>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/bounded_int.h"
#include "core/csv.h"
#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/md5_sum.h"
#include "core/message_builder.h"
#include "core/timestamps.h"
#include "core/uuid_text.h"
#include "talvero_engine/records/book_file.h"

namespace valnor {

namespace {

const std::string name_key = "Regnskabsnavn";
const std::string start_date_key = "Startdato";
const std::string end_date_key = "Slutdato";
const std::string closed_key = "Afsluttet";
const std::string read_only_key = "Skrivebeskyttet";
const std::string debtor_accounting_key = "Debitorregnskab i brug";
const std::string next_invoice_number_key = "Næste fakturanummer";
const std::string file_version_key = "Filversion";
const std::string program_version_key = "Talvero-version";
const std::string created_key = "Oprettet";
const std::string last_update_key = "Senest opdateret";
const std::string last_backup_key = "Senest sikkerhedskopieret";
const std::string restored_key = "Gendannet";
const std::string uuid1_key = "uuid1";
const std::string uuid2_key = "uuid2";
const std::string previous_period_uuid1_key = "Forrige periodes uuid1";
const std::string next_period_uuid2_key = "Næste periodes uuid2";
const std::string id_key = "Id";
const std::string generation_key = "generation";

// The book format this program writes.
constexpr std::string_view current_file_version = "4";

// The options that set() and set_book_name() use to test that a key or value would read back
// unchanged; the setters that call store directly skip this test.
const csv::options stored_as{';', true};

std::string yes_no(bool yes) { return yes ? "ja" : "nej"; }

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// The counter as a formatted extraction of an int reads it: leading white space and a sign
// accepted, reading stops at the first non-digit, and a number too large for an int gives
// the largest one. A counter counts saves, so nothing below 1 is kept.
int generation_from_text(const std::string& text) {
  std::istringstream input(text);
  input.imbue(std::locale::classic());
  int generation = 0;
  input >> generation;
  // Examples: "0000000007" gives 7; "-5" gives 1; "abc" leaves 0 and so gives 1; "99999999999"
  // gives INT_MAX.
  return generation > 0 ? generation : 1;
}

}  // namespace

const std::string Book_metadata::remote_copied_key = "Fjernkopieret";
const std::string Book_metadata::remote_copy_generation_key = "fjernkopi generation";

Book_metadata::Book_metadata(const std::string& name, const Simple_date& start_date, const Simple_date& end_date,
                             const std::string& program_version_text, bool closed, bool read_only,
                             bool debtor_accounting_used, const Invoice_number& next_invoice_number) {
  // The name is set first, so a refused name throws before anything else is stored; set() for the
  // version text is the only other step that can refuse.
  set_book_name(name);
  set_start_date(start_date);
  set_end_date(end_date);
  stamp_last_update();
  stamp_file_version();
  set(program_version_key, program_version_text);
  set_closed(closed);
  set_read_only(read_only);
  set_debtor_accounting_used(debtor_accounting_used);
  set_next_invoice_number(next_invoice_number);
  // uuid1 goes in through store, which skips the round-trip test and the identity update. The
  // update_id at the end then digests the name, the new uuid1 and an empty uuid2, since uuid2 is
  // never set here.
  store(uuid1_key, new_uuid_text());
  store(created_key, utc_timestamp());
  update_id();
}

Book_metadata::Book_metadata(std::istream& input) {
  read_key_value_csv(input, entries_);
  // Looked up through the map's own operator so that an absent key is present, empty, until
  // the next write fills it in.
  const std::string& generation = entries_[generation_key];
  // An empty or absent row reads as 1. Other text goes through generation_from_text, so
  // "0000000005" gives 5.
  generation_ = generation.empty() ? 1 : generation_from_text(generation);
  // A file whose identity does not match its name and UUIDs starts its remote-copy state over.
  update_id();
}

Book_metadata::Book_metadata(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // The opened stream is handed to the stream constructor, so the generation and the identity are
  // settled exactly as for any other stream.
  if (!file.is_open()) throw std::runtime_error("Kunne ikke åbne filen med stamdata for regnskabet");
  *this = Book_metadata(static_cast<std::istream&>(file));
}

std::string Book_metadata::get(const std::string& key) const { return key_value_or_empty(entries_, key); }

void Book_metadata::set(const std::string& key, const std::string& value) {
  if (const std::string problem = csv::field_round_trip_problem(key, stored_as); !problem.empty())
    throw std::runtime_error(Message_builder()
                             << "Nøglen \"" << key << "\" kan ikke gemmes i regnskabets stamdata: " << problem);
  if (const std::string problem = csv::field_round_trip_problem(value, stored_as); !problem.empty())
    throw std::runtime_error(Message_builder()
                             << "Værdien af \"" << key << "\" kan ikke gemmes i regnskabets stamdata: " << problem);
  store(key, value);
  // Only these three exact keys trigger a new identity. Any other key, including the remote-backup
  // stamps, is stored without touching the Id or the counter.
  if (key == name_key || key == uuid1_key || key == uuid2_key) update_id();
}

void Book_metadata::erase(const std::string& key) {
  entries_.erase(key);
  if (key == name_key || key == uuid1_key || key == uuid2_key) update_id();
}

void Book_metadata::store(const std::string& key, const std::string& value) { entries_[key] = value; }

std::string Book_metadata::book_name() const { return get(name_key); }
std::string Book_metadata::last_update() const { return get(last_update_key); }
std::string Book_metadata::program_version() const { return get(program_version_key); }
std::string Book_metadata::last_backup() const { return get(last_backup_key); }
std::string Book_metadata::id() const { return get(id_key); }
std::string Book_metadata::uuid1() const { return get(uuid1_key); }
std::string Book_metadata::previous_period_uuid1() const { return get(previous_period_uuid1_key); }
std::string Book_metadata::uuid2() const { return get(uuid2_key); }
std::string Book_metadata::next_period_uuid2() const { return get(next_period_uuid2_key); }

bool Book_metadata::is_read_only() const { return get(read_only_key) == "ja"; }

int Book_metadata::file_version() const {
  const std::optional<std::int64_t> version = detail::read_leading_integer(get(file_version_key));
  // A value outside int's range is treated like a missing one and gives 1, so "4" gives 4.
  if (!version || *version < INT_MIN || *version > INT_MAX) return 1;
  return static_cast<int>(*version);
}

std::string Book_metadata::generation_text() const { return format_generation(generation_); }

std::string Book_metadata::get_remote_copy_generation() const { return get(remote_copy_generation_key); }

std::string Book_metadata::remote_copied_if_current() const {
  // Both sides are ten-digit texts from format_generation, so a stamp of "0000000003" matches only
  // while the generation is 3. Any later save or identity change makes the result "".
  return get_remote_copy_generation() == generation_text() ? get(remote_copied_key) : std::string();
}

void Book_metadata::set_book_name(const std::string& name) {
  if (const std::string problem = csv::field_round_trip_problem(name, stored_as); !problem.empty())
    throw std::runtime_error(Message_builder() << "Regnskabets navn kan ikke bruges: " << problem);
  store(name_key, name);
  update_id();
}

void Book_metadata::set_start_date(const Simple_date& date) { store(start_date_key, date.to_iso_text()); }
void Book_metadata::set_end_date(const Simple_date& date) { store(end_date_key, date.to_iso_text()); }
void Book_metadata::set_closed(bool closed) { store(closed_key, yes_no(closed)); }
void Book_metadata::set_read_only(bool read_only) { store(read_only_key, yes_no(read_only)); }
void Book_metadata::set_debtor_accounting_used(bool used) { store(debtor_accounting_key, yes_no(used)); }

void Book_metadata::set_next_invoice_number(const Invoice_number& number) {
  store(next_invoice_number_key, number.to_text());
}

void Book_metadata::set_previous_period_uuid1(const std::string& uuid1) { store(previous_period_uuid1_key, uuid1); }
void Book_metadata::set_next_period_uuid2(const std::string& uuid2) { store(next_period_uuid2_key, uuid2); }

void Book_metadata::stamp_file_version() { store(file_version_key, std::string(current_file_version)); }
void Book_metadata::stamp_last_update() { store(last_update_key, now_as_text()); }
void Book_metadata::stamp_restored() { store(restored_key, now_as_text()); }

void Book_metadata::renew_uuid2() {
  // Unless the new text happens to equal the old, the Id changes. The remote-copy time is then
  // cleared and the generation starts at 1 again.
  store(uuid2_key, new_uuid_text());
  update_id();
}

void Book_metadata::set_remote_copy_generation(int generation) {
  // Stored in the same ten-digit form as generation_text(), so remote_copied_if_current compares
  // equal texts for equal numbers.
  store(remote_copy_generation_key, format_generation(generation));
}

// The identity is a digest of the name and both UUIDs, joined without anything between
// them. When it changes, the book is in effect another book for the remote backup: its
// remote-copy time is cleared and its generation counts from 1 again.
void Book_metadata::update_id() {
  const std::string old_id = get(id_key);
  MD5Sum digest;
  for (const std::string* key : {&name_key, &uuid1_key, &uuid2_key}) {
    const std::string value = get(*key);
    digest.update(value.data(), value.size());
  }
  const std::string new_id = digest.finalize();
  store(id_key, new_id);
  // On the read constructor's call, a stored Id that matches the recomputed one keeps its
  // remote-copy time and generation. A mismatch, or a missing Id, starts both over.
  if (new_id != old_id) {
    // The time is kept as an empty entry rather than removed, so the row is still written.
    store(remote_copied_key, "");
    generation_ = 1;
  }
}

std::ostream& Book_metadata::write_to_stream(std::ostream& output, bool increment) {
  // A counter at the top of its range starts over rather than overflow; the new text still
  // differs from the last remote copy's, which is all the remote backup asks of it.
  if (increment) generation_ = generation_ == INT_MAX ? 1 : generation_ + 1;
  // The row is refreshed even without increment, so every written file carries the counter in its
  // ten-digit form.
  store(generation_key, generation_text());
  write_key_value_csv(output, entries_);
  return output;
}

void Book_metadata::log_contents() const {
  // Checked once up front, so nothing is formatted when debug logging is off.
  if (!logging::log_debug().is_active()) return;
  logging::log_debug() << "book metadata, size " << entries_.size();
  for (const auto& [key, value] : entries_)
    logging::log_debug() << "metadata key \"" << key << "\" value \"" << value << "\"";
  logging::log_debug() << "end metadata";
}

Book_metadata read_book_metadata(const std::filesystem::path& path) {
  // Any failure, whether in opening, the checksum or the parsing, is logged and rethrown as one
  // runtime_error that names the path.
  try {
    fingerprint_protected_ifile file(std::ios::binary, false, path);
    return Book_metadata(static_cast<std::istream&>(file));
  } catch (const std::exception& error) {
    const std::string text = Message_builder()
                             << "Fejl ved læsning af metadata fil " << quoted(path) << ": " << error.what();
    logging::log_error() << text;
    throw std::runtime_error(text);
  }
}

void write_book_metadata(const std::filesystem::path& path, bool increment, Book_metadata metadata) {
  // metadata is a by-value copy, so a raised generation lives only in this copy; the caller's
  // object keeps its old counter.
  write_book_file(path, "metadata", [&](std::ostream& output) { metadata.write_to_stream(output, increment); });
}

std::string format_generation(int generation) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  // std::internal puts the fill between a sign and the digits: 1 gives "0000000001" and -5 gives
  // "-000000005". INT_MAX already has ten digits and is written unchanged.
  text << std::setfill('0') << std::setw(10) << std::internal << generation;
  return text.str();
}

}  // namespace valnor
