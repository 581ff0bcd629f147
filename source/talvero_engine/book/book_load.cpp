#include "talvero_engine/book/book.h"

#include <fstream>
#include <stdexcept>

#include "core/logging.h"
#include "core/md5_sum.h"
#include "core/message_builder.h"
#include "talvero_engine/records/book_file.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/book/posted_daybook_entries.h"
#include "talvero_engine/records/text_constants.h"

namespace valnor {

namespace {

constexpr int todays_file_version = 4;
// The oldest format stored the journal's amounts with the opposite sign.
constexpr int file_version_with_old_signs = 1;

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

bool is_yes(const std::string& value) { return value == "ja"; }

Simple_date date_or_zero(const std::string& text) { return text.empty() ? Simple_date() : Simple_date(text); }

Date_time time_or_zero(const std::string& text) { return text.empty() ? Date_time() : Date_time(text); }

}  // namespace

bool Book::journal_holds_todays_signs() const {
  const std::filesystem::path marker = files_ / journal_signs_marker_file_name;
  try {
    if (std::filesystem::symlink_status(marker).type() != std::filesystem::file_type::regular) return false;
    std::ifstream input(marker, std::ios::binary);
    std::string digest(33, '\0');
    input.read(digest.data(), static_cast<std::streamsize>(digest.size()));
    digest.resize(static_cast<std::size_t>(input.gcount()));
    return digest == file_md5(files_ / journal_file_name, "");
  } catch (const std::exception& error) {
    // Without a readable marker the journal is what its stamped format says it is.
    logging::log_error() << "journal sign marker " << quoted(marker) << ": " << error.what();
    return false;
  }
}

void Book::check_folder_loads(const std::filesystem::path& folder) {
  logging::log_debug() << "Book: check that folder " << folder.string() << " loads";
  Book book;
  book.folder_ = folder;
  book.files_ = folder;
  book.read_book_folder();
}

// The master data come first and decide how the rest is read; a folder written by a newer
// program is refused before any other file is opened.
void Book::read_book_folder() {
  logging::log_debug() << "Reading book data from folder " << files_.string();
  metadata_ = read_book_metadata(metadata_file_path(files_));
  metadata_.log_contents();
  const int version = metadata_.file_version();
  if (version > todays_file_version)
    throw std::runtime_error(Message_builder() << "Regnskabet er oprettet med en nyere version ("
                                               << metadata_.program_version() << ") af Talvero end denne\n"
                                               << "og kan ikke indlæses med denne version af Talvero\n");
  stored_file_version_ = version;

  name_ = metadata_.book_name();
  // A Book without a name is no book: refused here instead of failing a contract later.
  if (name_.empty()) throw std::runtime_error("Regnskabets navn er tomt");
  start_date_ = date_or_zero(metadata_.get("Startdato"));
  end_date_ = date_or_zero(metadata_.get("Slutdato"));
  if (!start_date_.is_valid() || !end_date_.is_valid())
    throw std::runtime_error("Regnskabets start- eller slutdato er ugyldig");
  closed_ = is_yes(metadata_.get("Afsluttet"));
  read_only_ = is_yes(metadata_.get("Skrivebeskyttet"));
  debtor_accounting_used_ = is_yes(metadata_.get("Debitorregnskab i brug"));
  next_invoice_number_ = Invoice_number(metadata_.get("Næste fakturanummer"));
  if (debtor_accounting_used_ && !next_invoice_number_.is_valid())
    throw std::runtime_error("Værdi for næste fakturanummer er ugyldig");
  last_update_ = time_or_zero(metadata_.last_update());
  last_backup_ = time_or_zero(metadata_.last_backup());
  logging::log_debug() << "book name: \"" << name_ << "\"; from " << start_date_ << ", to " << end_date_
                       << ", layout version: " << version << ", last update: " << last_update_
                       << ", last backup: " << last_backup_ << (closed_ ? ", closed" : "")
                       << (read_only_ ? ", read only" : "") << (debtor_accounting_used_ ? ", debtor accounting used" : "")
                       << ", next invoice number " << next_invoice_number_;

  const std::filesystem::path chart_path = chart_of_accounts_file_path(files_);
  chart_of_accounts_ = read_chart_of_accounts_file(chart_path);
  if (debtor_accounting_used_) {
    debtor_account_ = chart_of_accounts_.account_number_for_name_or_shortcut(debtor_account_shortcut);
    if (!debtor_account_.is_valid())
      throw std::runtime_error(Message_builder() << "Fejl ved læsning af fil med kontoplan, " << quoted(chart_path)
                                                 << ":\nKonsistenscheck fejlede: debitorkonto med genvej "
                                                 << debtor_account_shortcut << " ikke fundet");
  }
  logging::log_debug() << "Layout read";

  // Customers, products and invoices came with today's format; older books have none, and
  // such files in their folders are not theirs.
  if (version == todays_file_version) {
    customers_ = read_customers_file(files_ / customers_file_name);
    logging::log_debug() << "Customers read";
    products_ = read_products_file(files_ / products_file_name);
    logging::log_debug() << "Products read";
    invoices_ = read_invoices_file(files_ / invoices_file_name);
    logging::log_debug() << "Invoices read";
  }

  // An update of the oldest format that was cut off may have left the journal in today's
  // signs already; the marker says so only for exactly the file on disk.
  const int journal_version =
      version == file_version_with_old_signs && journal_holds_todays_signs() ? todays_file_version : version;
  journal_ = read_journal_file(files_ / journal_file_name, chart_of_accounts_, start_date_, end_date_, journal_version);
  logging::log_debug() << "Journal read";

  read_book_file(files_ / posted_daybook_entries_file_name, "bogførte kassekladdeposter",
                 [this](std::istream& input) { read_posted_daybook_entries(input, posted_daybook_entries_); });
  logging::log_debug() << "Journaled daybook entries read";

  vat_codes_ = read_vat_codes_file(files_ / vat_codes_file_name);
  logging::log_debug() << "Vat codes read";

  if (const std::filesystem::path path = files_ / company_information_file_name; std::filesystem::exists(path)) {
    company_information_ = read_company_information(path);
    logging::log_debug() << "company information read";
  } else {
    logging::log_debug() << "company information not found";
  }

  daybook_ = read_daybook_file(files_ / daybook_file_name, "kassekladde");
  logging::log_debug() << "Daybook read";

  if (const std::filesystem::path path = files_ / post_close_entries_file_name; std::filesystem::exists(path)) {
    post_close_entries_ = read_post_close_entries_file(path);
    logging::log_debug() << "post close daybook entries read";
  } else {
    logging::log_debug() << "post close daybook entries not found";
  }

  daybook_vouchers_ =
      Daybook_vouchers(daybook_vouchers_list_file_path(files_), daybook_vouchers_folder_path(files_), version);
  vouchers_ = Vouchers(vouchers_list_file_path(files_), vouchers_folder_path(files_), version);

  // Every posting takes as much from one account as it gives to another, so the regular
  // accounts of a sound book add up to nothing.
  Money sum;
  for (const auto& [number, account] : chart_of_accounts_.account_descriptions())
    if (account.is_posting_account()) sum += journal_.balance(book_accounts(), number);
  if (!sum.is_null()) throw std::runtime_error("Konsistenscheck fejlede - regnskabet balancerer ikke!");
}

}  // namespace valnor
