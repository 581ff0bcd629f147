#include "talvero_engine/book/book.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "core/checks.h"
#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/uuid_text.h"
#include "platform/durable_change.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"
#include "talvero_engine/book/book_change.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/book/book_lookups.h"
#include "talvero_engine/vouchers/voucher_file_names.h"

namespace valnor {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Whether path names a place at or below folder, after following what links there are:
// an exported file there would sit among the book's own files and travel with its backups.
bool is_inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::absolute(path));
  const std::filesystem::path base = std::filesystem::weakly_canonical(std::filesystem::absolute(folder));
  [[maybe_unused]] const auto [base_end, target_at] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  return base_end == base.end();
}

// Whether the file holds exactly these bytes.
bool file_holds(const std::filesystem::path& path, const std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  std::string content(bytes.size() + 1, '\0');
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(file.gcount()));
  return file.is_open() && content == bytes;
}

// Where the master data keep the identity of a line imported from a closed book.
std::string imported_identity_key(const std::string& identity) { return "Indlæst efterpostering " + identity; }

// A line carried from a closed book may come only once: a transfer cut off between its file
// and its book leaves the lines in both, and a second transfer writes them again.
void refuse_lines_imported_before(const Book_metadata& metadata, const std::filesystem::path& path,
                                  const std::vector<Post_close_entry>& lines) {
  constexpr std::size_t lines_shown = 10;
  std::set<std::string> in_file;
  std::vector<const Daybook_entry*> again;
  for (const Post_close_entry& line : lines)
    if (!line.identity.empty() &&
        (!metadata.get(imported_identity_key(line.identity)).empty() || !in_file.insert(line.identity).second))
      again.push_back(&line.entry);
  if (again.empty()) return;
  Message_builder text;
  text << "Filen " << quoted(path) << " indeholder efterposteringer, der allerede er indlæst i regnskabet:";
  for (std::size_t i = 0; i < again.size() && i < lines_shown; ++i) text << "\n" << *again[i];
  if (again.size() > lines_shown) text << "\n- og " << again.size() - lines_shown << " linjer mere";
  text << "\n\nIngen af filens linjer er indlæst.";
  throw std::runtime_error(text);
}

// The mark of the invoice a side of a line is posted on, as the book holds it; empty for a
// side on no invoice of the book.
std::string mark_of_invoice_on(const Book& book, const std::string& side) {
  const Invoice_number number = book.account_or_invoice_number_from_text(side).invoice_number();
  if (!number.is_valid() || !book.invoices().contains(number)) return "";
  const Invoice invoice = book.invoices().get_by_number(number);
  const std::string name = book.customers().uuid_exists(invoice.customer_uuid)
                               ? book.customers().get_by_uuid(invoice.customer_uuid).navn
                               : invoice.customer_uuid;
  return invoice_mark(invoice.invoice_date, invoice.customer_uuid, name);
}

// The lines with the invoices they are posted on named, for the file that carries them on.
std::vector<Post_close_entry> with_invoice_marks(const Book& book, std::vector<Post_close_entry> lines) {
  for (Post_close_entry& line : lines) {
    line.account_invoice = mark_of_invoice_on(book, line.entry.konto);
    line.contra_account_invoice = mark_of_invoice_on(book, line.entry.modkonto);
  }
  return lines;
}

// A line carried from a closed book onto an invoice must meet that same invoice here: two
// books may each have given its number, and the line would then be posted on the other
// one. A file made before files named the invoices cannot tell, and is refused where the
// book holds an invoice of a number a line is posted on.
void refuse_lines_on_other_invoices(const Book& book, const std::filesystem::path& path,
                                    const std::vector<Post_close_entry>& lines) {
  constexpr std::size_t lines_shown = 10;
  std::vector<std::string> other;
  std::vector<const Daybook_entry*> unnamed;
  for (const Post_close_entry& line : lines) {
    const std::pair<const std::string*, const std::optional<std::string>*> sides[] = {
        {&line.entry.konto, &line.account_invoice}, {&line.entry.modkonto, &line.contra_account_invoice}};
    for (const auto& [side, mark] : sides) {
      const Invoice_number number = book.account_or_invoice_number_from_text(*side).invoice_number();
      if (!number.is_valid() || !book.invoices().contains(number)) continue;
      if (!mark->has_value()) {
        if (unnamed.empty() || unnamed.back() != &line.entry) unnamed.push_back(&line.entry);
        continue;
      }
      const std::string held = mark_of_invoice_on(book, *side);
      if (mark->value().empty() || same_invoice(mark->value(), held)) continue;
      other.push_back(Message_builder() << line.entry << "\n  er bogført på faktura " << number.to_text() << " til "
                                        << invoice_mark_text(mark->value()) << ",\n  men regnskabet har faktura "
                                        << number.to_text() << " til " << invoice_mark_text(held));
    }
  }
  if (!other.empty()) {
    Message_builder text;
    text << "Filen " << quoted(path)
         << " indeholder efterposteringer på fakturaer, som regnskabet har en anden faktura med samme nummer for:";
    for (std::size_t i = 0; i < other.size() && i < lines_shown; ++i) text << "\n" << other[i];
    if (other.size() > lines_shown) text << "\n- og " << other.size() - lines_shown << " linjer mere";
    text << "\n\nIngen af filens linjer er indlæst.";
    throw std::runtime_error(text);
  }
  if (unnamed.empty()) return;
  Message_builder text;
  text << "Filen " << quoted(path)
       << " er lavet af en tidligere version af programmet og siger ikke, hvilke fakturaer dens linjer er "
          "bogført på.\nRegnskabet har fakturaer med de numre, disse linjer bogføres på, så det kan ikke afgøres, om "
          "det er de samme fakturaer:";
  for (std::size_t i = 0; i < unnamed.size() && i < lines_shown; ++i) text << "\n" << *unnamed[i];
  if (unnamed.size() > lines_shown) text << "\n- og " << unnamed.size() - lines_shown << " linjer mere";
  text << "\n\nIngen af filens linjer er indlæst. Sammenhold linjerne med regnskabets fakturaer, og skriv dem i "
          "kassekladden.";
  throw std::runtime_error(text);
}

}  // namespace

void Book::update_daybook(const std::vector<Daybook_entry>& lines) {
  check_precondition(is_valid(), "update_daybook", "is_valid()");
  check_not_read_only();
  if (lines == daybook_) {
    logging::log_debug() << "update_daybook skipped updating: no change";
    return;
  }
  Change change(*this);
  change.keep(daybook_);
  daybook_ = lines;
  save_with_master_data(daybook_);
  change.commit();
}

void Book::import_daybook_entries(const std::filesystem::path& path) {
  check_precondition(is_valid(), "import_daybook_entries", "is_valid()");
  check_not_read_only();
  // A file that cannot be opened must not read as an empty one: the export that made it has
  // already emptied the closed book's list, so the lines would be lost without a word.
  std::ifstream input;
  try {
    input = platform::open_plain_input_stream(path, platform::Plain_input_file::Link::followed);
  } catch (const std::system_error& error) {
    throw std::runtime_error(platform::with_file_error_reason(Message_builder() << "Kan ikke åbne filen " << quoted(path),
                                                              error.code(), platform::File_operation::reading));
  }
  const std::vector<Post_close_entry> imported = read_post_close_entries(input);
  refuse_lines_imported_before(metadata_, path, imported);
  refuse_lines_on_other_invoices(*this, path, imported);
  Change change(*this);
  change.keep(daybook_);
  for (const Post_close_entry& line : imported) {
    daybook_.push_back(line.entry);
    if (!line.identity.empty()) metadata_.set(imported_identity_key(line.identity), "ja");
  }
  save_with_master_data(daybook_);
  change.commit();
}

bool Book::has_post_close_daybook_entries() const {
  check_precondition(is_valid(), "has_post_close_daybook_entries", "is_valid()");
  return !post_close_entries_.empty();
}

std::vector<Daybook_entry> Book::post_close_entries() const {
  std::vector<Daybook_entry> lines;
  lines.reserve(post_close_entries_.size());
  for (const Post_close_entry& entry : post_close_entries_) lines.push_back(entry.entry);
  return lines;
}

void Book::append_post_close_daybook_entries(const std::vector<Daybook_entry>& lines) {
  check_precondition(is_valid(), "append_post_close_daybook_entries", "is_valid()");
  Change change(*this);
  change.keep(post_close_entries_);
  const std::vector<Post_close_entry> identified = with_new_identities(lines);
  post_close_entries_.insert(post_close_entries_.end(), identified.begin(), identified.end());
  save(post_close_entries_, files_ / post_close_entries_file_name);
  save(metadata_);
  change.commit();
}

// The target lies outside the book, so the file and the book cannot change in one step. The
// file is written first, whole; the entries leave the book only once it stands, and should
// that fail the file goes again. A crash between the two leaves the entries in both places,
// and the next book refuses them the second time by their identities.
void Book::transfer_post_close_daybook_entries(const std::filesystem::path& path) {
  check_precondition(is_valid(), "transfer_post_close_daybook_entries", "is_valid()");
  if (post_close_entries_.empty()) return;
  if (is_inside(path, folder_) || is_inside(path, files_))
    throw std::runtime_error(Message_builder()
                             << "Efterposteringerne kan ikke overføres til en fil i regnskabets egen mappe: "
                             << quoted(path));
  identify_post_close_entries();
  write_post_close_transfer_file(path);
  try {
    Change change(*this);
    change.keep(post_close_entries_);
    post_close_entries_.clear();
    save(post_close_entries_, files_ / post_close_entries_file_name);
    if (!read_only_) save(metadata_);
    change.commit();
  } catch (const std::exception& error) {
    take_back_post_close_transfer_file(path, error);
  }
}

// Lines kept before lines had identities get theirs in a change of their own before any file
// holds them, so that a transfer cut off and made again gives them the same ones.
void Book::identify_post_close_entries() {
  if (std::ranges::none_of(post_close_entries_, [](const Post_close_entry& entry) { return entry.identity.empty(); }))
    return;
  Change change(*this);
  change.keep(post_close_entries_);
  for (Post_close_entry& entry : post_close_entries_)
    if (entry.identity.empty()) entry.identity = new_uuid_text();
  save(post_close_entries_, files_ / post_close_entries_file_name);
  if (!read_only_) save(metadata_);
  change.commit();
}

// A write whose file took the target's place, and failed only after that, has put the
// entries there: that file stands.
void Book::write_post_close_transfer_file(const std::filesystem::path& path) {
  platform::discard_abandoned_temporary_files_like(path);
  const std::vector<Post_close_entry> marked = with_invoice_marks(*this, post_close_entries_);
  try {
    save(marked, path);
  } catch (const std::exception& error) {
    std::ostringstream expected;
    write_post_close_entries(expected, marked);
    if (!file_holds(path, expected.str())) throw;
    logging::log_warning() << "transfer_post_close_daybook_entries: the file stands: " << error.what();
  }
}

void Book::take_back_post_close_transfer_file(const std::filesystem::path& path, const std::exception& failure) {
  try {
    platform::remove_file(path);
  } catch (const std::exception& error) {
    logging::log_error() << "transfer_post_close_daybook_entries: " << error.what();
    throw std::runtime_error(Message_builder()
                             << platform::failure_text(failure)
                             << "\n\nEfterposteringerne er stadig i regnskabet, men de står også i "
                             << "filen " << quoted(path) << ", som ikke kunne slettes igen.\n"
                             << "Slet filen, før du eksporterer efterposteringerne igen.");
  }
  std::error_code ignored;
  std::filesystem::remove(checksum_path(path), ignored);
  std::filesystem::remove(pending_checksum_path(path), ignored);
  throw;
}

Voucher_add_result Book::add_daybook_voucher(const Transaction_or_invoice_number& number,
                                             const std::filesystem::path& file) {
  check_precondition(is_valid(), "add_daybook_voucher", "is_valid()");
  check_not_read_only();
  Change change(*this);
  change.keep(daybook_vouchers_);
  Voucher_add_result result = daybook_vouchers_.add(number, file);
  save(metadata_);
  change.commit();
  return result;
}

void Book::remove_daybook_voucher(const Daybook_voucher_record& record) {
  check_precondition(is_valid(), "remove_daybook_voucher", "is_valid()");
  check_not_read_only();
  Change change(*this);
  change.keep(daybook_vouchers_);
  daybook_vouchers_.remove(record);
  save(metadata_);
  change.commit();
}

// The master data are stamped before the list changes, so a change that fails halfway is
// still counted as a change of the book and backed up.
Daybook_voucher_record Book::change_daybook_voucher_original_filename(const Daybook_voucher_record& record,
                                                                      std::filesystem::path new_name) {
  check_precondition(is_valid(), "change_daybook_voucher_original_filename", "is_valid()");
  check_not_read_only();
  Change change(*this);
  change.keep(daybook_vouchers_);
  save(metadata_);
  Daybook_voucher_record changed = daybook_vouchers_.change_original_filename(record, new_name);
  change.commit();
  return changed;
}

Daybook_voucher_record Book::change_daybook_voucher_transaction_number(const Daybook_voucher_record& record,
                                                                       const Transaction_or_invoice_number& number) {
  check_precondition(is_valid(), "change_daybook_voucher_transaction_number", "is_valid()");
  check_not_read_only();
  Change change(*this);
  change.keep(daybook_vouchers_);
  save(metadata_);
  Daybook_voucher_record changed = daybook_vouchers_.change_transaction_number(record, number);
  change.commit();
  return changed;
}

void Book::check_voucher_file_names(const Daybook_vouchers& vouchers) {
  for (const Daybook_voucher_record& record : vouchers.voucher_list()) {
    if (!record.transaction_number.is_valid()) continue;
    // As it is: the checks must see the characters the user gave.
    const std::string name(last_file_name_component(record.original_filename.string()));
    if (name.empty()) throw std::runtime_error("Filnavn for en af bilagsfilerne mangler");
    if (!is_usable_voucher_file_name(name))
      throw std::runtime_error(Message_builder()
                               << "Bilagsfilen \"" << name << "\"\nhar et uanvendeligt navn.\n"
                               << "Som specialtegn, brug venligst kun mellemrum samt !#$%&'()+,-.;=@[]_`{}");
    if (filename_too_long(std::filesystem::path(name)))
      throw std::runtime_error(Message_builder() << "Bilagsfilen \"" << name
                                                 << "\"\nhar et navn, der er lidt vel langt - brug venligst et "
                                                    "kortere navn");
  }
}

// The file's new name, the list, the journal's comment and the master data go in place
// together.
void Book::rename_voucher(Voucher_record record, std::string new_name) {
  Change change(*this);
  change.keep(vouchers_);
  vouchers_.rename_voucher(
      [this](const std::string& text, const Transaction_or_invoice_number& number) { add_journal_comment(text, number); },
      record, std::move(new_name));
  save(metadata_);
  change.commit();
}

void Book::update_company_information(const Company_information& information) {
  check_precondition(is_valid(), "update_company_information", "is_valid()");
  check_not_read_only();
  Change change(*this);
  change.keep(company_information_);
  company_information_ = information;
  save_with_master_data(company_information_);
  change.commit();
}

}  // namespace valnor
