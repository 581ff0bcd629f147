#pragma once
// The voucher files of posted transactions: the list "bilag.csv" and the folder "bilag"
// beside it. Files arrive only when the daybook is posted and are never deleted here.

#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/vouchers/daybook_voucher_record.h"
#include "talvero_engine/vouchers/daybook_vouchers.h"
#include "talvero_engine/vouchers/voucher_record.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace valnor {

// The book's operation that adds a comment entry with the text to its journal under the
// number and saves the journal; it refuses a write-protected book by throwing.
using Add_journal_comment = std::function<void(const std::string& text, const Transaction_or_invoice_number& number)>;

// A comment entry for the journal: what happened to the voucher of the number.
struct Journal_comment {
  std::string text;
  Transaction_or_invoice_number number;
};

// The book's operation that adds the comments to its journal in their order and saves the
// journal once; it refuses a write-protected book by throwing.
using Add_journal_comments = std::function<void(const std::vector<Journal_comment>& comments)>;

// Each file is listed with its fingerprint, so a changed or damaged voucher file is found
// when the book is read. All operations run on the thread that owns the book.
class Vouchers {
public:
  // Empty paths and an empty list: a book's member before it is loaded.
  Vouchers() = default;
  // Reads "bilag.csv" and checks every listed file and fingerprint when format_version is 3
  // or more; otherwise starts empty. A damaged list throws std::runtime_error
  // "Fejl i bilagsliste linje <n>: <reason>". Unlisted files in the folder are left alone.
  Vouchers(const std::filesystem::path& list_file, const std::filesystem::path& voucher_folder, int format_version);

  Vouchers(Vouchers&&) = default;
  Vouchers& operator=(Vouchers&&) = default;
  Vouchers(const Vouchers&) = default;
  Vouchers& operator=(const Vouchers&) = default;

  bool folder_valid() const { return !voucher_folder_.empty(); }
  const std::filesystem::path& list_file() const { return list_file_; }
  const std::filesystem::path& voucher_folder() const { return voucher_folder_; }
  const std::set<Voucher_record>& voucher_list() const { return voucher_list_; }

  // How many files were listed for the number while reading and committing; 0 when none.
  int find(const Transaction_or_invoice_number& number) const;
  // The most files listed for any one number; 0 when none is.
  int most_files() const;

  // The decorated name the entry's file would get as the next file of its number.
  std::filesystem::path next_voucher_file_name(const Daybook_voucher_record& entry) const;

  // Moves every daybook voucher file with a set number, in list order, into this folder
  // under its decorated name; then lists them, records them in the journal and removes them
  // from the daybook, writing each list and the journal once. committed receives the entries
  // moved completely. Entries without a number stay. A file that cannot be copied stops the
  // walk with "Fejl under kopiering af \"<name>\":\n<reason>" after the files copied before
  // it have moved; a failure to list or record them names the first and moves none. Inside a
  // change of the book folder all of this is staged, and goes in place with the change or not
  // at all.
  void commit(const Add_journal_comments& add_journal_comments, Daybook_vouchers& daybook_vouchers,
              Daybook_voucher_set& committed);

  // Writes the list durably, creating the folder when it is missing.
  void save() const;

  // Copies a listed file out; an existing target is replaced only with overwrite_existing.
  void copy(const Voucher_record& record, const std::filesystem::path& target,
            std::filesystem::copy_options options) const;

  // Gives a listed file a new original name (made safe, keeping its extension), keeping its
  // number and sequence, and records the renaming in the journal. When the journal refuses,
  // the file gets its old name back and the list is as before.
  void rename_voucher(const Add_journal_comment& add_journal_comment, const Voucher_record& record,
                      std::string new_name);

private:
  void create_folder() const;

  std::filesystem::path list_file_;
  std::filesystem::path voucher_folder_;
  std::set<Voucher_record> voucher_list_;
  // Only ever goes up, so a number's sequences are not reused while the book is open.
  std::map<Transaction_or_invoice_number, int> voucher_count_;
};

}  // namespace valnor
