#pragma once
// One open accounting book: one period of one business, loaded whole from its folder of
// checksum-protected files, changed only through its named operations and written back
// file by file as each change is made.

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <string>
#include <vector>

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/date_time.h"
#include "core/invoice_number.h"
#include "core/money.h"
#include "core/simple_date.h"
#include "core/transaction_or_invoice_number.h"
#include "platform/durable_change.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder/book_owner.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/company_information.h"
#include "talvero_engine/records/customer_register.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/vouchers/daybook_vouchers.h"
#include "talvero_engine/book/debtor_settings.h"
#include "talvero_engine/records/invoice_list.h"
#include "talvero_engine/records/invoice_overview.h"
#include "talvero_engine/book/journal.h"
#include "talvero_engine/book/posted_daybook_entry.h"
#include "talvero_engine/records/product.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/records/vat_codes.h"
#include "talvero_engine/vouchers/vouchers.h"

namespace valnor {

class Talvero_user_files;

// A Book is valid exactly when its name is not empty: from the end of a constructor until it
// is destroyed or moved from. While valid it holds its folder's lock, so no other Book, in
// this or another running copy of the program, has the same folder.
//
// Every operation but the constructors, the move assignment and the plain accessors requires
// a valid Book (a contract check under the operation's name). A changing operation then
// refuses a write-protected book, changes the book, writes each file that holds what changed
// and writes "stamdata.csv" last; that stamps the time of the change and sets changed(), by
// which the program queues the book for remote backup. The files go in place together in one
// durable change of the book folder, and memory keeps the change only once it stands: a
// refusal or a failed write leaves the book, in memory and on disk, as it was. Once it stands
// the operation has succeeded, also when the change could not yet be put fully in place: that
// is only logged, and finished on disk the next time the book is used.
//
// The operations are grouped by file: construction (book.cpp), loading (book_load.cpp),
// saving (book_save.cpp), the write protection, closing and year-end questions
// (book_state.cpp) and the journal comments (book_comments.cpp). Further groups of changes
// add files of their own.
class Book {
public:
  // Not valid; an empty place for a book and the target of a move.
  Book();

  // A new book in a new folder of the data folder, with every file written and the journal
  // comment "Regnskab oprettet". The name is cleaned to one line. Throws std::runtime_error
  // "Regnskabets navn er tomt", "Regnskabets start- eller slutdato er ugyldig",
  // "Slutdato for regnskabet skal være senere end startdato", and for debtor accounting
  // without a next invoice number or without its control account marked "&deb" in the chart
  // the loader's refusals (or "Ugyldig debitorkonto" for another account), all before
  // anything is made; then the data folder's errors and the save errors. A failure leaves no
  // folder behind.
  // Given the book whose period ends where this one's begins (the year-end close), that book
  // of the same data folder is marked closed in the durable change that lists the new one:
  // either both stand, or the new book is gone and the closing one as it was. The new book's
  // master data name the closing book by its uuid1, as the book it continues.
  Book(Talvero_user_files* user_files, const Backup_settings* backup_settings, Temporary_settings* temporary_settings,
       const std::string& name, const Simple_date& start_date, const Simple_date& end_date,
       const Chart_of_accounts& chart_of_accounts, const Vat_codes& vat_codes,
       const std::vector<Daybook_entry>& daybook, const Customer_register& customers,
       const std::vector<Product>& products, const Invoice_list& invoices, const Debtor_settings& debtor_settings,
       const Company_information& company_information, Book* closing = nullptr);

  // The book of that name in the data folder's index. A writable book of an older file format
  // is rewritten in today's. Throws Sentinel::lock_failed when the book is in use, and the
  // errors of a damaged or inconsistent folder; nothing is removed.
  Book(Talvero_user_files* user_files, const Backup_settings* backup_settings, Temporary_settings* temporary_settings,
       const std::string& name);

  // The book whose folder the owner holds; the owner's lock passes to the Book.
  Book(Book_owner owner, Talvero_user_files* user_files, const Backup_settings* backup_settings,
       Temporary_settings* temporary_settings);

  // A new book made from a folder of book files (an unpacked backup), under the name its
  // master data gives, marked as restored with an identity of its own. Only files and
  // folders are copied: a source holding anything else (a symbolic link) is refused with
  // std::runtime_error before any folder is made. A failure leaves no folder behind. The book
  // is made complete before it is listed; when it replaces a book of the same name, whose
  // owner the caller holds, the one takes the other's place in one durable change.
  Book(Talvero_user_files* user_files, const Backup_settings* backup_settings, Temporary_settings* temporary_settings,
       const std::filesystem::path& source_folder, const Book_owner* replaced = nullptr);

  // Releases the folder's lock; removes nothing.
  ~Book();

  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;
  // The source is left not valid. It holds the target's former lock until it is destroyed.
  Book(Book&& other) noexcept;
  Book& operator=(Book&& other) noexcept;

  bool is_valid() const { return !name_.empty(); }

  // Plain accessors.
  Talvero_user_files* get_user_files() { return user_files_; }
  const Talvero_user_files* cget_user_files() const { return user_files_; }
  const Backup_settings* backup_settings() const { return backup_settings_; }
  Temporary_settings* temporary_settings() const { return temporary_settings_; }
  const Book_owner& owner() const { return owner_; }
  const std::string& name() const { return name_; }
  const std::filesystem::path& folder() const { return folder_; }
  const Simple_date& start_date() const { return start_date_; }
  const Simple_date& end_date() const { return end_date_; }
  // As they were when the book was loaded; the zero value when never stamped.
  const Date_time& last_update() const { return last_update_; }
  const Date_time& last_backup() const { return last_backup_; }
  bool closed() const { return closed_; }
  bool read_only() const { return read_only_; }
  bool debtor_accounting_is_used() const { return debtor_accounting_used_; }
  // Unset while debtor accounting is off.
  Account_number get_debtor_account_number() const { return debtor_account_; }
  Invoice_number get_next_invoice_number() const { return next_invoice_number_; }
  // True for the set debtor control account while debtor accounting is on; never for an
  // invoice number.
  bool is_debtor_account(const Account_or_invoice_number& number) const;
  const Book_metadata& metadata() const { return metadata_; }
  const Chart_of_accounts& chart_of_accounts() const { return chart_of_accounts_; }
  const Vat_codes& vat_codes() const { return vat_codes_; }
  const std::vector<Daybook_entry>& daybook() const { return daybook_; }
  const Journal& journal() const { return journal_; }
  const std::vector<Posted_daybook_entry>& posted_daybook_entries() const { return posted_daybook_entries_; }
  // The lines kept for the next period's book, and the same with their identities.
  std::vector<Daybook_entry> post_close_entries() const;
  const std::vector<Post_close_entry>& identified_post_close_entries() const { return post_close_entries_; }
  const Daybook_vouchers& daybook_vouchers() const { return daybook_vouchers_; }
  const Vouchers& vouchers() const { return vouchers_; }
  const Customer_register& customers() const { return customers_; }
  const std::vector<Product>& products() const { return products_; }
  const Invoice_list& invoices() const { return invoices_; }
  const Company_information& company_information() const { return company_information_; }
  // Set by every save of the master data during the Book's life; never cleared.
  bool changed() const { return changed_; }
  // What a change of the data folder that stands (a year-end close) could not yet put in
  // place: the file or folder it stopped at and the system's reason. The book's next change
  // finishes it first, and so does whoever next takes the data folder's index lock; empty
  // when nothing is left.
  const std::optional<platform::File_system_error>& unfinished_data_folder_change() const {
    return unfinished_data_folder_change_;
  }

  // What the journal's balance queries need of the book.
  Book_accounts book_accounts() const;
  // The journal balance of an account, a sum account or an invoice.
  Money get_balance(const Account_or_invoice_number& number) const;

  // Write protection and closing. Switching the protection records a journal comment and
  // saves; lifting it also gives the book a new identity. Neither is refused for a
  // protected or closed book. The comment, the flag and the master data form one change.
  void set_read_only(bool protect);
  void set_closed();
  // Throw std::runtime_error "Regnskabet er afsluttet" or "Regnskabet er skrivebeskyttet".
  void check_not_closed() const;
  void check_not_read_only() const;
  // The name for the next period's book: every stand-alone four-digit year from 1900 on
  // raised by one (2099 is dropped); empty when the name holds no such group of digits.
  std::string compose_new_book_name() const;
  // The income sum account of the period's result ("&pr", else "periodens resultat") and
  // the liability account the year's result is carried to ("&or", else "årets resultat").
  // Throw std::runtime_error "Fejl i kontoplan: ..." when it is missing or of the wrong type.
  Account_description get_result_account() const;
  Account_description get_carried_result_account() const;

  // Adds a comment to the journal, on one voucher or (unset number) on the whole book, and
  // saves the journal and the master data. Refuses a write-protected book.
  void add_journal_comment(const std::string& text, const Transaction_or_invoice_number& number);

  // Daybook, post-close entries, voucher files, company information (book_daybook.cpp). Each
  // is one change, the master data saved last.
  // Replaces the daybook; writes nothing when the lines equal the daybook line by line.
  void update_daybook(const std::vector<Daybook_entry>& lines);
  // Appends the lines of a daybook file (no checksum needed). Throws std::runtime_error
  // "Kan ikke åbne filen \"<path>\"" with the reason when it cannot be opened or is no regular
  // file (a named pipe is refused at once); the reader's errors pass
  // through. Accepted for a closed book. The identities of lines carried from a closed book
  // are kept in the master data, and a file holding a line imported before, or one line
  // twice, is refused whole: "Filen \"<path>\" indeholder efterposteringer, der allerede er
  // indlæst i regnskabet:\n" and the first lines.
  void import_daybook_entries(const std::filesystem::path& path);
  bool has_post_close_daybook_entries() const;
  // Kept in "efterposteringer.csv", each with a new identity; accepted for a closed or
  // write-protected book.
  void append_post_close_daybook_entries(const std::vector<Daybook_entry>& lines);
  // Writes the post-close entries with their identities to a daybook file with its checksum,
  // then empties them; lines kept without an identity are given one first. Does nothing when
  // there are none. A target inside the book's folder is refused with "Efterposteringerne kan
  // ikke overføres til en fil i regnskabets egen mappe: \"<path>\"". A failure leaves the
  // entries in the book and no file, or says where the file that could not be removed is.
  void transfer_post_close_daybook_entries(const std::filesystem::path& path);
  Voucher_add_result add_daybook_voucher(const Transaction_or_invoice_number& number,
                                         const std::filesystem::path& file);
  void remove_daybook_voucher(const Daybook_voucher_record& record);
  Daybook_voucher_record change_daybook_voucher_original_filename(const Daybook_voucher_record& record,
                                                                  std::filesystem::path new_name);
  Daybook_voucher_record change_daybook_voucher_transaction_number(const Daybook_voucher_record& record,
                                                                   const Transaction_or_invoice_number& number);
  // Refuses the first entry with a set number whose original name is empty, holds a
  // character outside the allowed set, or is too long for the voucher folder.
  static void check_voucher_file_names(const Daybook_vouchers& vouchers);
  // Renames a posted voucher file, recording the renaming in the journal. The entry is taken
  // by value: the list it may come from changes under the renaming.
  void rename_voucher(Voucher_record record, std::string new_name);
  void update_company_information(const Company_information& information);

  // Debtor accounting and invoice numbers (book_debtors.cpp). Each is one change, the master
  // data saved last.
  // Switches debtor accounting on with the asset account as control account (given the
  // shortcut "&deb") and the first invoice number; must not be on already. Refuses a chart
  // with a name or shortcut like an invoice number, an account with postings, of another
  // type or another account holding "&deb", and an unset number, before anything changes.
  void activate_debtor_accounting(const Account_description& account, Invoice_number first);
  // The default account while debtor accounting is off.
  Account_description get_debtor_account() const;
  // Records the change as a journal comment; the same number writes nothing.
  void change_next_invoice_number(Invoice_number number);
  // One row per invoice, by number, with its open balance from the journal; empty for a
  // book that is not valid.
  std::vector<Invoice_overview> get_invoices_with_balances() const;
  // The sum of the open balances of the customer's invoices; zero when there are none.
  Money get_customer_balance(const std::string& customer_uuid) const;

  // One saver per book file, each writing the record it is given, whole, through the file's
  // checksum. Throws std::runtime_error "Fejl ved skrivning af <role> til filen \"<path>\":
  // <reason>" and leaves the previous file in place.
  void save(const Chart_of_accounts& chart);
  void save(const Vat_codes& codes);
  // "kassekladde.csv".
  void save(const std::vector<Daybook_entry>& lines);
  // Daybook lines to any file.
  void save(const std::vector<Daybook_entry>& lines, const std::filesystem::path& path);
  // Post-close entries: "efterposteringer.csv", and the file that carries them on.
  void save(const std::vector<Post_close_entry>& entries, const std::filesystem::path& path);
  void save(const Journal& journal);
  void save(const std::vector<Posted_daybook_entry>& entries);
  void save(const std::vector<Product>& products);
  void save(const Invoice_list& invoices);
  void save(const Customer_register& customers);
  void save(const Company_information& information);
  // Stamps the file version, the program version and the time of the change, writes
  // "stamdata.csv" with the generation raised and makes the book's master data what the file
  // then holds. Sets changed() first. A book still in an older format gets every file of
  // today's format written before its master data say so.
  void save(const Book_metadata& metadata);
  // Every file of the book folder, the master data last.
  void save_all();
  // Gives the book's master data a new "uuid2" (and so a new identity, whose generation
  // starts at 1) and the time of the restore, and writes "stamdata.csv" with the generation
  // raised. Nothing else is stamped and the file is not read back, so the counter in memory
  // stays one below the file's.
  void update_and_save_restore_uuid_and_timestamp();

  // Changes to the customers and products (book_customers.cpp). Each is one change of its
  // files (the customer list, then the journal, then the master data): a refusal or a failed
  // save leaves memory as it was, the journal's comments included. Refusals throw
  // std::runtime_error; a customer without an identity, or one the register lacks where it
  // must have it, is an internal error.
  void add_customer(const Customer& customer);
  // All or none: the first refused customer ends the operation with nothing changed.
  void add_customers(const std::vector<Customer>& customers);
  // The customer named by its identity. The journal notes a change of name only.
  void update_customer(const Customer& customer);
  // Refuses the lot with "Kunde '<navn>' kan ikke slettes, da der er registreret fakturaer
  // hørende til denne kunde" when any of them has an invoice.
  void delete_customers(const std::vector<Customer>& customers);
  // Refuse "Varen skal have et navn" for an empty shortcut and "En vare med genvej
  // \"<genvej>\" findes allerede." for a taken one (letter case counts).
  void add_product(const Product& product);
  // The product named by its identity; a changed product moves to the end of the list.
  void update_product(const Product& product);
  // Removes the product of that identity; throws std::runtime_error "Intern fejl: vare ikke
  // fundet" when there is none.
  void delete_products(const Product& product);

  // Changes to the chart of accounts, the VAT codes, the period and the name
  // (book_chart.cpp). Each is one change of the changed file and the master data; memory
  // keeps the change, and the journal its comment, only once it stands. Refusals throw
  // std::runtime_error with the text the user sees.
  // With debtor accounting on, refuses a name or shortcut that would read as an invoice
  // number ("F" or "f" and a digit).
  void check_account_name(const Account_description& account) const;
  void add_account(const Account_description& account);
  // The account named by its number, which must be in the chart.
  void update_account(const Account_description& account);
  // Several accounts changed as one change of the chart, saved once: all or none.
  void update_accounts(const std::vector<Account_description>& accounts);
  void delete_account(Account_number number);
  // All or none.
  void add_accounts(const std::vector<Account_description>& accounts);
  // Takes over the VAT codes of a plain file; open to a write-protected book.
  void refresh_vat_codes(const std::filesystem::path& path);
  // The book's own dates change nothing, whatever the book's state.
  void change_dates(Simple_date start, Simple_date end);
  // Renames the book in the data folder's index (its folder keeps its name) and gives it a
  // new identity; the index and the book's files change in one durable change of the data
  // folder.
  void rename(const std::string& new_name);

  // Runs the changes, each made through one of the book's operations, as one change: their
  // files, the index with them when the name changes, go in place together or not at all. An
  // operation that refuses before it writes anything ends the run; what the operations before
  // it changed is put in place, and the refusal goes on to the caller. Any other failure
  // leaves the book, on disk and in memory, as it was. Holds the index lock meanwhile.
  void change_as_one(const std::function<void()>& changes);

  // Posting (book_commit.cpp). The lines become the book's daybook, are checked once more
  // and posted: the journal, the posted daybook entries, the emptied daybook, the master data
  // and the daybook's voucher files, moved to the journal's voucher folder with a comment each,
  // go in place together in one durable change of the book folder, or not at all. Memory
  // takes the posting once the change stands; then committed becomes true and
  // committed_voucher_files holds the moved files. A failure before that changes nothing but
  // the daybook; once the change stands the posting is made, in memory and on disk, where
  // what was left is put fully in place when the book is next used.
  // Lines given as post-close lines (a posting in a closed book) join the post-close entries
  // in the same change, so they are kept exactly when the posting stands. When they are
  // carried on invoices, the next period's books (next_period_books.h) take those invoices and
  // their customers in the same change, one of the data folder; a following book in use or
  // write-protected, or one that holds a different invoice under a carried number, refuses
  // the posting before anything changes.
  void commit_daybook_and_vouchers(const std::vector<Daybook_entry>& lines, Daybook_vouchers& daybook_vouchers,
                                   bool& committed, Daybook_voucher_set& committed_voucher_files,
                                   const std::vector<Daybook_entry>& post_close_lines = {});
  // Posts one invoice or credit note (issued by the program, or recorded from elsewhere)
  // with its balanced lines, adds it to the invoice list, raises the next invoice number and
  // moves its voucher files, in one durable change as above, post-close lines included. The
  // next number is raised past the invoice's own. In a closed book the next period's books
  // take the invoice and its customer, and every following book has its next number raised
  // past it too, in the same change; a number one of them has given already is refused, and
  // so is the posting while one of them is in use or write-protected, before anything changes.
  // Refused with std::runtime_error while the next invoice number is the last one.
  void commit_invoice(const Invoice& invoice, const std::vector<Daybook_entry>& lines,
                      Daybook_vouchers& daybook_vouchers, bool issued,
                      const std::vector<Daybook_entry>& post_close_lines = {});
  // The book's own daybook voucher files, for the daybook's posting, which moves them out.
  Daybook_vouchers& daybook_vouchers() { return daybook_vouchers_; }

  // Posting check: the postings that the lines would make, or the first error. Warnings go
  // to the stream when one is given. Nothing changes.
  std::vector<Posting> check(const std::vector<Daybook_entry>& lines, const Daybook_vouchers& daybook_vouchers,
                             const Invoice_number& invoice_number, std::ostream* warnings) const;
  // The check of the lines with the book's own daybook voucher files.
  std::vector<Posting> check_daybook(const std::vector<Daybook_entry>& lines, std::ostream* warnings) const;
  // The account or (with debtor accounting) invoice a konto text names; unset when none.
  Account_or_invoice_number account_or_invoice_number_from_text(std::string_view text) const;

  // For a restore (book_load.cpp). Reads every file of a book folder that belongs to no data
  // folder, as opening the book would, and throws the first reading error. Only the daybook
  // voucher folder may change: files its list does not name are deleted, as opening does.
  static void check_folder_loads(const std::filesystem::path& folder);

private:
  // The posting check with the book's data bound, for Journal::add to run on the journal it
  // is given (a copy while committing). The arguments must outlive the returned check.
  Journal::Posting_check posting_check(const std::vector<Daybook_entry>& lines, const Daybook_vouchers& daybook_vouchers,
                                       const Invoice_number& invoice_number, std::ostream* warnings) const;

  // One posting while it is staged, and what it puts back when it does not stand
  // (book_commit.cpp).
  class Posting_in_progress;

  // One change of the book's files (book_change.h).
  class Change;
  // Saves the record's file and then the master data, as every change ends.
  template <class Record>
  void save_with_master_data(const Record& record) {
    save(record);
    save(metadata_);
  }

  void read_book_folder();
  // Whether "posteringer.csv" of a book still stamped with the oldest format already holds
  // today's signs (see book_save.cpp).
  bool journal_holds_todays_signs() const;
  // Writes the journal of a book whose stamped format still has the old signs.
  void save_journal_with_todays_signs(const Journal& journal, const std::filesystem::path& path);
  // Every file but the master data, in the order of save_all.
  void write_every_data_file();
  // The transfer of the post-close entries (book_daybook.cpp).
  void identify_post_close_entries();
  void write_post_close_transfer_file(const std::filesystem::path& path);
  [[noreturn]] void take_back_post_close_transfer_file(const std::filesystem::path& path,
                                                       const std::exception& failure);
  // save_all as one change, for a book opened in an older format.
  void save_in_todays_format();
  // Marks the book closed in the change that lists the next period's book, complete in the
  // owner's folder, records that book's uuid2, and sets the owner's keep once that change
  // stands.
  void set_closed_listing(Book_owner& next, const std::string& next_uuid2);
  void move_from(Book& other) noexcept;

  Talvero_user_files* user_files_ = nullptr;
  const Backup_settings* backup_settings_ = nullptr;
  Temporary_settings* temporary_settings_ = nullptr;
  Book_owner owner_;
  std::string name_;
  std::filesystem::path folder_;
  Simple_date start_date_;
  Simple_date end_date_;
  Date_time last_update_;
  Date_time last_backup_;
  bool closed_ = false;
  bool read_only_ = false;
  bool debtor_accounting_used_ = false;
  Account_number debtor_account_;
  Invoice_number next_invoice_number_;
  Book_metadata metadata_;
  Chart_of_accounts chart_of_accounts_;
  Vat_codes vat_codes_;
  std::vector<Daybook_entry> daybook_;
  Journal journal_;
  std::vector<Posted_daybook_entry> posted_daybook_entries_;
  std::vector<Post_close_entry> post_close_entries_;
  Daybook_vouchers daybook_vouchers_;
  Vouchers vouchers_;
  Customer_register customers_;
  std::vector<Product> products_;
  Invoice_list invoices_;
  Company_information company_information_;
  std::filesystem::path files_;
  bool changed_ = false;
  // The format the master data on disk name: until it is today's, the files of today's
  // format must be written before a save may stamp it.
  int stored_file_version_ = 0;
  bool files_of_todays_format_written_ = false;
  // The outermost change open on the book; inner ones join it.
  Change* open_change_ = nullptr;
  // A change of the data folder (a new name, a year-end close) stands but was not fully put
  // in place; it is finished before the next change, which it could otherwise overtake.
  std::optional<platform::File_system_error> unfinished_data_folder_change_;
};

}  // namespace valnor
