#pragma once
// The voucher files attached to daybook numbers before posting: the list "kladdebilag.csv"
// and the folder "kladdebilag" beside it.

#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/vouchers/daybook_voucher_record.h"

#include <filesystem>
#include <string>

namespace valnor {

struct Voucher_add_result {
  // The original name had to be cut to the length limit.
  bool truncated = false;
  // The listed name without extension, for the user interface to show.
  std::string name;
};

// A file comes in as a copy under a new random name and is listed with its number, a running
// sequence and its cleaned original name. Every change saves the list at once, except
// remove_no_save. All operations run on the thread that owns the book.
class Daybook_vouchers {
public:
  // Empty paths and an empty list: a book's member before it is loaded.
  Daybook_vouchers() = default;
  // Reads "kladdebilag.csv" and checks it against the folder when format_version is 3 or
  // more; an older book, or a new one (0), starts empty and nothing is read. Unlisted files in
  // the folder are reported and deleted; a listed file without a number that is missing is
  // reported and dropped. Damage that cannot be repaired throws std::runtime_error
  // "Fejl i kladdebilagsliste linje <n>: <reason>".
  Daybook_vouchers(const std::filesystem::path& list_file, const std::filesystem::path& voucher_folder,
                   int format_version);

  Daybook_vouchers(Daybook_vouchers&&) = default;
  Daybook_vouchers& operator=(Daybook_vouchers&&) = default;
  Daybook_vouchers(const Daybook_vouchers&) = default;
  Daybook_vouchers& operator=(const Daybook_vouchers&) = default;

  bool folder_valid() const { return !voucher_folder_.empty(); }
  const std::filesystem::path& list_file() const { return list_file_; }
  const std::filesystem::path& voucher_folder() const { return voucher_folder_; }
  const Daybook_voucher_set& voucher_list() const { return voucher_list_; }

  // Copies the file in under the number (which may be unset) with the next sequence. A file
  // of another type is refused before anything changes. The source stays where it is.
  Voucher_add_result add(const Transaction_or_invoice_number& number, const std::filesystem::path& file);
  // Copies every file of another list (on another folder) in, keeping stored names and
  // renumbering sequences here; saves once. The other list is left as it is.
  Voucher_add_result add(const Daybook_vouchers& other);

  // Saves the list without the entry first and deletes the file after, so a list on disk
  // never names a file that is gone. A file already missing is only logged.
  void remove(const Daybook_voucher_record& record);
  // The same for several entries, with one save of the list.
  void remove(const Daybook_voucher_set& records);
  // Drops the entry and deletes its file; the caller saves the list. While a change of the
  // book folder is open, the deletion waits for the change like the list's save does.
  void remove_no_save(const Daybook_voucher_record& record);
  // Removes every entry and file, saving the empty list before any file goes.
  void clear();

  // The entry moves to the new number with that number's next sequence; the file stays.
  Daybook_voucher_record change_transaction_number(const Daybook_voucher_record& record,
                                                   const Transaction_or_invoice_number& new_number);
  // The stem of new_name's file-name part (all before its last ".") made safe and cut to the
  // stem limit, then the record's own extension; sequence and stored file stay.
  Daybook_voucher_record change_original_filename(const Daybook_voucher_record& record,
                                                  const std::filesystem::path& new_name);

  // Entries whose number equals number (an unset number counts the unset ones).
  int count(const Transaction_or_invoice_number& number) const;
  // The largest sequence among the entries of number, 0 when it has none.
  int max_sequence(const Transaction_or_invoice_number& number) const;

  // Copies the stored file to target; an existing target is refused.
  void copy(const Daybook_voucher_record& record, const std::filesystem::path& target) const;
  // Copies every file, in list order, into folder under its original name, taking
  // "<stem>(N)<extension>" where the name is taken. A failure stops the loop; earlier copies
  // stay. An original name that is not one usable file name is refused as
  // voucher_file_in_folder refuses it.
  void copy_all_noclobber(const std::filesystem::path& folder) const;

  // Writes the list durably, creating the folder when it is missing.
  void save() const;

private:
  void create_folder() const;

  std::filesystem::path list_file_;
  std::filesystem::path voucher_folder_;
  Daybook_voucher_set voucher_list_;
};

}  // namespace valnor
