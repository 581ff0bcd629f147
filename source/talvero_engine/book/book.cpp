#include "talvero_engine/book/book.h"

#include <stdexcept>
#include <utility>

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"
#include "core/version_text.h"
#include "talvero_engine/book/book_change.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/data_folder/restore_copy.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/text_constants.h"

namespace valnor {

namespace {

// Names are one line of at most this many code points.
constexpr int name_limit = 256;

// The format this program writes; a new book is born in it.
constexpr int todays_file_version = 4;

}  // namespace

Book::Book() = default;

Book::Book(Talvero_user_files* user_files, const Backup_settings* backup_settings,
           Temporary_settings* temporary_settings, const std::string& name, const Simple_date& start_date,
           const Simple_date& end_date, const Chart_of_accounts& chart_of_accounts, const Vat_codes& vat_codes,
           const std::vector<Daybook_entry>& daybook, const Customer_register& customers,
           const std::vector<Product>& products, const Invoice_list& invoices,
           const Debtor_settings& debtor_settings, const Company_information& company_information, Book* closing)
    : user_files_(user_files),
      backup_settings_(backup_settings),
      temporary_settings_(temporary_settings),
      start_date_(start_date),
      end_date_(end_date),
      debtor_accounting_used_(debtor_settings.used),
      debtor_account_(debtor_settings.debtor_account),
      next_invoice_number_(debtor_settings.next_invoice_number),
      chart_of_accounts_(chart_of_accounts),
      vat_codes_(vat_codes),
      daybook_(daybook),
      customers_(customers),
      products_(products),
      invoices_(invoices),
      company_information_(company_information),
      // Nothing of an older format is on disk to be brought up to date.
      stored_file_version_(todays_file_version) {
  // The name is cleaned before anything else, so that a name that is only control
  // characters or blanks is refused like an empty one.
  const std::string clean_name = sanitize_line(name, name_limit);
  // The next book is listed in the closing book's data folder, under that folder's lock.
  check_precondition(closing == nullptr || closing->get_user_files() == user_files, "Book",
                     "closing == nullptr || closing->get_user_files() == user_files");
  try {
    logging::log_debug() << "Book: new book \"" << clean_name << "\", date_from " << start_date << ", date_to "
                         << end_date;
    if (clean_name.empty()) throw std::runtime_error("Regnskabets navn er tomt");
    if (!start_date.is_valid() || !end_date.is_valid())
      throw std::runtime_error("Regnskabets start- eller slutdato er ugyldig");
    // A period that ends before it begins holds no date that could be posted.
    if (end_date <= start_date) throw std::runtime_error("Slutdato for regnskabet skal være senere end startdato");
    // The loader refuses debtor accounting without these, so a book made without them would
    // never open again.
    if (debtor_accounting_used_) {
      if (!next_invoice_number_.is_valid()) throw std::runtime_error("Værdi for næste fakturanummer er ugyldig");
      const Account_number marked = chart_of_accounts_.account_number_for_name_or_shortcut(debtor_account_shortcut);
      if (!marked.is_valid())
        throw std::runtime_error("Konsistenscheck fejlede: debitorkonto med genvej &deb ikke fundet");
      if (!debtor_account_.is_valid() || debtor_account_ != marked) throw std::runtime_error("Ugyldig debitorkonto");
    }
    owner_ = user_files_->create_book(clean_name);
    name_ = clean_name;
    folder_ = owner_.get_folder();
    files_ = folder_;
    metadata_ = Book_metadata(name_, start_date_, end_date_, std::string(program_version), closed_, read_only_,
                              debtor_accounting_used_, next_invoice_number_);
    // The closing book's lasting identity, so that a posting in it later finds this book, and
    // no other business's book whose period happens to start the same day. The uuid2, which
    // the closing book records, tells this book from a copy of it restored beside it.
    if (closing != nullptr) {
      metadata_.set_previous_period_uuid1(closing->metadata_.uuid1());
      metadata_.renew_uuid2();
    }
    daybook_vouchers_ = Daybook_vouchers(daybook_vouchers_list_file_path(files_),
                                         daybook_vouchers_folder_path(files_), 0);
    vouchers_ = Vouchers(vouchers_list_file_path(files_), vouchers_folder_path(files_), 0);
    journal_.add_comment("Regnskab oprettet", Transaction_or_invoice_number());
    save_all();
    // Only the complete book is listed.
    if (closing == nullptr) {
      user_files_->install_book(owner_);
    } else {
      closing->set_closed_listing(owner_, metadata_.uuid2());
      unfinished_data_folder_change_ = closing->unfinished_data_folder_change_;
    }
  } catch (const std::exception& error) {
    // The owner still has keep clear, so its destruction removes the half-made folder.
    logging::log_error() << "Book() exception: " << error.what();
    throw;
  }
}

Book::Book(Talvero_user_files* user_files, const Backup_settings* backup_settings,
           Temporary_settings* temporary_settings, const std::string& name)
    : user_files_(user_files), backup_settings_(backup_settings), temporary_settings_(temporary_settings) {
  try {
    logging::log_trace() << "Book: open existing book \"" << name << "\"";
    owner_ = user_files_->open_book(sanitize_line(name, name_limit));
    folder_ = owner_.get_folder();
    files_ = folder_;
    logging::log_debug() << "Book: existing book in folder " << folder_.string();
    read_book_folder();
    if (name_ != name)
      throw std::runtime_error(Message_builder()
                               << "Intern fejl ved åbning af eksisterende regnskab \"" << name << "\"\n"
                               << "I regnskabets stamdata er navnet \"" << name_ << "\"\n"
                               << "Prøv at genskabe regnskabet fra seneste back-up");
    if (metadata_.file_version() != todays_file_version && !metadata_.is_read_only()) save_in_todays_format();
  } catch (const std::exception& error) {
    logging::log_error() << "Book read existing \"" << name << "\" exception: " << error.what();
    throw;
  }
}

Book::Book(Book_owner owner, Talvero_user_files* user_files, const Backup_settings* backup_settings,
           Temporary_settings* temporary_settings)
    : user_files_(user_files),
      backup_settings_(backup_settings),
      temporary_settings_(temporary_settings),
      owner_(std::move(owner)) {
  const std::string owner_name = owner_.get_name();
  try {
    logging::log_trace() << "Book: open owned book \"" << owner_name << "\"";
    folder_ = owner_.get_folder();
    files_ = folder_;
    logging::log_debug() << "Book: existing book in folder " << folder_.string();
    read_book_folder();
    if (metadata_.file_version() != todays_file_version && !metadata_.is_read_only()) save_in_todays_format();
  } catch (const std::exception& error) {
    logging::log_error() << "Book open owned book \"" << owner_name << "\" exception: " << error.what();
    throw;
  }
}

Book::Book(Talvero_user_files* user_files, const Backup_settings* backup_settings,
           Temporary_settings* temporary_settings, const std::filesystem::path& source_folder,
           const Book_owner* replaced)
    : user_files_(user_files), backup_settings_(backup_settings), temporary_settings_(temporary_settings) {
  try {
    logging::log_trace() << "Book: restore from folder \"" << source_folder.string() << "\"";
    const std::string restored_name = read_book_metadata(metadata_file_path(source_folder)).book_name();
    if (restored_name.empty()) throw std::runtime_error("Regnskabets navn er tomt");
    const std::vector<std::filesystem::directory_entry> entries = restorable_entries(source_folder);
    owner_ = user_files_->create_book(restored_name, replaced);
    folder_ = owner_.get_folder();
    files_ = folder_;
    copy_restorable_entries(source_folder, entries, files_);
    read_book_folder();
    // A restored book is a copy with an identity of its own, so that it and the book it was
    // taken from are told apart. A protected book gets only that, and nothing else is written.
    if (metadata_.is_read_only()) {
      update_and_save_restore_uuid_and_timestamp();
    } else {
      journal_.add_comment("Indlæst fra sikkerhedskopi", Transaction_or_invoice_number());
      metadata_.renew_uuid2();
      metadata_.stamp_restored();
      if (metadata_.file_version() != todays_file_version) {
        save_all();
      } else {
        save(journal_);
        save(metadata_);
      }
    }
    user_files_->install_book(owner_, replaced);
  } catch (const std::exception& error) {
    logging::log_error() << "Book() exception: " << error.what();
    throw;
  }
}

// Every file of the book rewritten, the master data stamped with today's format last, in one
// change: a cut on the way leaves the book in the format it had.
void Book::save_in_todays_format() {
  Change change(*this);
  save_all();
  change.commit();
}

Book::~Book() = default;

Book::Book(Book&& other) noexcept { move_from(other); }

Book& Book::operator=(Book&& other) noexcept {
  if (this != &other) move_from(other);
  return *this;
}

// The owners trade places, so the source keeps this Book's former lock until it is
// destroyed; it gets no name, so that end can never remove a folder.
void Book::move_from(Book& other) noexcept {
  user_files_ = other.user_files_;
  backup_settings_ = other.backup_settings_;
  temporary_settings_ = other.temporary_settings_;
  Book_owner former = std::move(owner_);
  owner_ = std::move(other.owner_);
  other.owner_ = std::move(former);
  other.owner_.set_name({});
  name_ = std::exchange(other.name_, {});
  folder_ = std::exchange(other.folder_, {});
  files_ = std::exchange(other.files_, {});
  start_date_ = other.start_date_;
  end_date_ = other.end_date_;
  last_update_ = other.last_update_;
  last_backup_ = other.last_backup_;
  closed_ = other.closed_;
  read_only_ = other.read_only_;
  debtor_accounting_used_ = other.debtor_accounting_used_;
  debtor_account_ = other.debtor_account_;
  next_invoice_number_ = other.next_invoice_number_;
  metadata_ = std::move(other.metadata_);
  chart_of_accounts_ = std::move(other.chart_of_accounts_);
  vat_codes_ = std::move(other.vat_codes_);
  daybook_ = std::move(other.daybook_);
  journal_ = std::move(other.journal_);
  posted_daybook_entries_ = std::move(other.posted_daybook_entries_);
  post_close_entries_ = std::move(other.post_close_entries_);
  daybook_vouchers_ = std::move(other.daybook_vouchers_);
  vouchers_ = std::move(other.vouchers_);
  customers_ = std::move(other.customers_);
  products_ = std::move(other.products_);
  invoices_ = std::move(other.invoices_);
  company_information_ = std::move(other.company_information_);
  changed_ = other.changed_;
  stored_file_version_ = other.stored_file_version_;
  files_of_todays_format_written_ = other.files_of_todays_format_written_;
  unfinished_data_folder_change_ = std::move(other.unfinished_data_folder_change_);
}

bool Book::is_debtor_account(const Account_or_invoice_number& number) const {
  return number.is_account() && number.is_valid() && debtor_accounting_used_ &&
         number.account_number() == debtor_account_;
}

Book_accounts Book::book_accounts() const {
  return Book_accounts{chart_of_accounts_, debtor_accounting_used_ ? debtor_account_ : Account_number()};
}

Money Book::get_balance(const Account_or_invoice_number& number) const {
  check_precondition(is_valid(), "get_balance", "is_valid()");
  return journal_.balance(book_accounts(), number);
}

}  // namespace valnor
