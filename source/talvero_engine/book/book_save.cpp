#include "talvero_engine/book/book.h"

#include <sstream>
#include <system_error>

#include "core/checks.h"
#include "core/logging.h"
#include "core/md5_sum.h"
#include "core/version_text.h"
#include "platform/durable_change.h"
#include "platform/durable_file.h"
#include "talvero_engine/records/book_file.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/book/posted_daybook_entries.h"

namespace valnor {

namespace {

constexpr int todays_file_version = 4;
// The oldest format stored the journal's amounts with the opposite sign.
constexpr int file_version_with_old_signs = 1;

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

void Book::save(const Chart_of_accounts& chart) {
  check_precondition(is_valid(), "save", "is_valid()");
  write_chart_of_accounts_file(chart_of_accounts_file_path(files_), chart);
}

void Book::save(const Vat_codes& codes) {
  check_precondition(is_valid(), "save", "is_valid()");
  const std::filesystem::path path = files_ / vat_codes_file_name;
  write_vat_codes_file(path, codes);
  logging::log_debug() << "vat codes saved to " << quoted(path);
}

void Book::save(const std::vector<Daybook_entry>& lines) {
  check_precondition(is_valid(), "save", "is_valid()");
  save(lines, files_ / daybook_file_name);
}

void Book::save(const std::vector<Daybook_entry>& lines, const std::filesystem::path& path) {
  check_precondition(is_valid(), "save", "is_valid()");
  write_daybook_file(path, lines);
}

void Book::save(const std::vector<Post_close_entry>& entries, const std::filesystem::path& path) {
  check_precondition(is_valid(), "save", "is_valid()");
  write_post_close_entries_file(path, entries);
}

void Book::save(const Journal& journal) {
  check_precondition(is_valid(), "save", "is_valid()");
  logging::log_debug() << "saving journal";
  const std::filesystem::path path = files_ / journal_file_name;
  if (stored_file_version_ == file_version_with_old_signs)
    save_journal_with_todays_signs(journal, path);
  else
    write_journal_file(path, journal);
  logging::log_debug() << "journal saved to " << quoted(path);
}

// The journal is always written with today's signs, but a book whose master data still name
// the oldest format has its journal read with the signs turned round. The stamp and the
// journal are two files, which cannot change in one step, so while the stamp is old:
//   1. the new content is made in memory and its MD5 digest written durably to the marker
//      "posteringer.csv.fortegn";
//   2. the new content replaces "posteringer.csv" with its checksum, durably;
//   3. when the master data are next saved, every file of today's format is written first,
//      then the master data are stamped with today's format, and the marker goes.
// The loader takes today's signs when the format is today's, or when the marker holds the
// digest of exactly the journal on disk, and the old signs otherwise. A book cut off before
// or inside step 1 or 2 has the old journal, which the marker does not describe; after step 2
// the marker describes the new journal; from the stamp on, the format says it. So every state
// a failure or a crash can leave loads with the right signs.
void Book::save_journal_with_todays_signs(const Journal& journal, const std::filesystem::path& path) {
  write_book_file(path, "posteringer", [&](std::ostream& output) {
    std::ostringstream content;
    journal.write(content);
    const std::string bytes = std::move(content).str();
    platform::write_file_durably(files_ / journal_signs_marker_file_name, MD5Sum(bytes).hex_digest());
    output << bytes;
  });
}

void Book::save(const std::vector<Posted_daybook_entry>& entries) {
  check_precondition(is_valid(), "save", "is_valid()");
  logging::log_debug() << "saving journaled daybook entries";
  const std::filesystem::path path = files_ / posted_daybook_entries_file_name;
  write_book_file(path, "bogførte kladdeposteringer",
                  [&](std::ostream& output) { write_posted_daybook_entries(output, entries); });
  logging::log_debug() << "journaled daybook entries saved to " << quoted(path);
}

void Book::save(const std::vector<Product>& products) {
  check_precondition(is_valid(), "save", "is_valid()");
  write_products_file(files_ / products_file_name, products);
}

void Book::save(const Invoice_list& invoices) {
  check_precondition(is_valid(), "save", "is_valid()");
  const std::filesystem::path path = files_ / invoices_file_name;
  logging::log_debug() << "saving invoices to " << path.string();
  write_invoices_file(path, invoices);
  logging::log_debug() << "invoices saved";
}

void Book::save(const Customer_register& customers) {
  check_precondition(is_valid(), "save", "is_valid()");
  write_customers_file(files_ / customers_file_name, customers);
}

void Book::save(const Company_information& information) {
  check_precondition(is_valid(), "save", "is_valid()");
  write_company_information(files_ / company_information_file_name, information);
}

// The master data are written last in every change: they name the format of the folder and
// count its changes. A book opened in an older format and left so (it was write-protected)
// lacks files that today's format must have, so those are all written before the stamp
// may name today's format; otherwise a cut after the stamp would leave a book that never
// opens again.
void Book::save(const Book_metadata& metadata) {
  check_precondition(is_valid(), "save", "is_valid()");
  changed_ = true;
  logging::log_debug() << "saving metadata";
  Book_metadata stamped = metadata;
  const bool updating_format = stored_file_version_ < todays_file_version;
  if (updating_format && !files_of_todays_format_written_) write_every_data_file();
  stamped.stamp_file_version();
  stamped.set("Talvero-version", std::string(program_version));
  stamped.stamp_last_update();
  const std::filesystem::path path = metadata_file_path(files_);
  // What the file holds is read back from the bytes written: inside a change of the folder
  // the file on disk is still the previous one until the change is put in place.
  std::ostringstream bytes;
  stamped.write_to_stream(bytes, true);
  write_book_file(path, "metadata", [&](std::ostream& output) { output << bytes.str(); });
  const bool had_old_signs = stored_file_version_ == file_version_with_old_signs;
  stored_file_version_ = todays_file_version;
  if (had_old_signs) {
    // From now on the stamp tells the journal's signs; a marker left behind is never read.
    // Inside a change of the folder it goes with the stamp, not before it.
    try {
      platform::remove_file(files_ / journal_signs_marker_file_name);
    } catch (const std::exception& error) {
      logging::log_error() << "could not remove the journal sign marker: " << error.what();
    }
  }
  std::istringstream written(std::move(bytes).str());
  metadata_ = Book_metadata(static_cast<std::istream&>(written));
  metadata_.log_contents();
}

// The master data come last, after every file they vouch for: a failure on the way leaves
// the previous master data, which still describe the folder as it may be read. The voucher
// lists therefore come before them too.
void Book::save_all() {
  write_every_data_file();
  save(metadata_);
}

void Book::write_every_data_file() {
  save(chart_of_accounts_);
  save(vat_codes_);
  save(daybook_);
  save(journal_);
  save(posted_daybook_entries_);
  save(post_close_entries_, files_ / post_close_entries_file_name);
  save(customers_);
  save(products_);
  save(invoices_);
  save(company_information_);
  daybook_vouchers_.save();
  vouchers_.save();
  files_of_todays_format_written_ = true;
}

void Book::update_and_save_restore_uuid_and_timestamp() {
  check_precondition(is_valid(), "update_and_save_restore_uuid_and_timestamp", "is_valid()");
  logging::log_debug() << "update restore_uuid and timestamp";
  metadata_.renew_uuid2();
  metadata_.stamp_restored();
  write_book_metadata(metadata_file_path(files_), true, metadata_);
}

}  // namespace valnor
