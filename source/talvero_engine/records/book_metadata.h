#pragma once
// The master data of one book ("stamdata.csv"): its name, period, state flags, identity, the
// book whose next period it is, and the counters by which the remote backup knows whether the
// book changed since its last copy.

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "core/invoice_number.h"
#include "core/key_value_file.h"
#include "core/simple_date.h"

namespace valnor {

class Book_metadata {
 public:
  // The remote backup's stamps: the time of the last remote copy, and the generation it was
  // made of.
  static const std::string remote_copied_key;
  static const std::string remote_copy_generation_key;

  // No keys, generation 1.
  Book_metadata() = default;

  // The master data of a new book: name, period, program version, flags, next invoice
  // number, a new identity and the creation time. Throws std::runtime_error when the name
  // or the version text could not be stored unchanged.
  Book_metadata(const std::string& name, const Simple_date& start_date, const Simple_date& end_date,
                const std::string& program_version_text, bool closed, bool read_only, bool debtor_accounting_used,
                const Invoice_number& next_invoice_number);

  // Reads the rows of a master-data file and settles the generation and the identity. CSV
  // errors pass through.
  explicit Book_metadata(std::istream& input);

  // The same from a file, without its checksum: for books that are not open. Throws
  // std::runtime_error "Kunne ikke åbne filen med stamdata for regnskabet".
  explicit Book_metadata(const std::filesystem::path& path);

  // The value, or "" when the key is absent.
  std::string get(const std::string& key) const;

  // Sets one key. Setting the name or one of the UUIDs recomputes the identity. Throws
  // std::runtime_error, changing nothing, when the key or the value would not read back
  // unchanged from the file.
  void set(const std::string& key, const std::string& value);

  // Removes one key, if present. Removing the name or one of the UUIDs recomputes the
  // identity, as setting it does.
  void erase(const std::string& key);

  const Key_values& entries() const { return entries_; }

  std::string book_name() const;
  std::string last_update() const;
  std::string program_version() const;
  std::string last_backup() const;
  std::string id() const;
  // "uuid1": made once with the book and kept through renames and restores, so a copy of the
  // book has it too.
  std::string uuid1() const;
  // "Forrige periodes uuid1": the uuid1 of the book whose year-end close made this one, or ""
  // for a book made otherwise (or before the close named it).
  std::string previous_period_uuid1() const;
  // "uuid2": renewed by every restore, so a copy restored beside its book is told from it.
  std::string uuid2() const;
  // "Næste periodes uuid2", in a closed book: the uuid2 of the book its year-end close made,
  // or "" for a book closed before the close recorded it.
  std::string next_period_uuid2() const;
  // Only "ja" counts.
  bool is_read_only() const;
  // "Filversion" as a whole number; 1 when absent or not a number.
  int file_version() const;
  // The save counter: 1 for a book never saved under its present identity.
  int generation() const { return generation_; }
  std::string generation_text() const;
  // "fjernkopi generation", or "" when absent.
  std::string get_remote_copy_generation() const;
  // "Fjernkopieret" when the last remote copy was made of the present generation, else "".
  std::string remote_copied_if_current() const;

  // Throws std::runtime_error, changing nothing, for a name that would not read back
  // unchanged: a book whose stored name differs from its own could not be opened again.
  void set_book_name(const std::string& name);
  void set_start_date(const Simple_date& date);
  void set_end_date(const Simple_date& date);
  void set_closed(bool closed);
  void set_read_only(bool read_only);
  void set_debtor_accounting_used(bool used);
  void set_next_invoice_number(const Invoice_number& number);
  void set_previous_period_uuid1(const std::string& uuid1);
  void set_next_period_uuid2(const std::string& uuid2);
  void stamp_file_version();
  void stamp_last_update();
  void stamp_restored();
  void renew_uuid2();
  void set_remote_copy_generation(int generation);
  void update_id();

  // Raises the generation first when increment is set, stores it as "generation" and writes
  // every key as one row in key order.
  std::ostream& write_to_stream(std::ostream& output, bool increment);

  // Every key and value at debug level.
  void log_contents() const;

 private:
  void store(const std::string& key, const std::string& value);

  Key_values entries_;
  int generation_ = 1;
};

// Reads "stamdata.csv" with its checksum required. Throws std::runtime_error
// "Fejl ved læsning af metadata fil \"<path>\": <reason>".
Book_metadata read_book_metadata(const std::filesystem::path& path);

// Writes a copy of the metadata, raising its generation when increment is set, with its
// checksum; the caller's object is not changed. Throws std::runtime_error
// "Fejl ved skrivning af metadata til filen \"<path>\": <reason>" and leaves the previous
// file in place.
void write_book_metadata(const std::filesystem::path& path, bool increment, Book_metadata metadata);

// The decimal text zero-filled to ten digits: "0000000001".
std::string format_generation(int generation);

}  // namespace valnor
