#include "talvero_engine/vouchers/daybook_vouchers.h"

#include "core/checks.h"
#include "core/csv.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"
#include "core/uuid_text.h"
#include "platform/durable_change.h"
#include "talvero_engine/vouchers/continued_error_report.h"
#include "talvero_engine/vouchers/file_copy.h"
#include "core/function_trace.h"
#include "talvero_engine/vouchers/voucher_file_names.h"
#include "talvero_engine/vouchers/voucher_list_file.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace valnor {

namespace {

// Format versions before this kept no daybook voucher list.
constexpr int first_format_with_voucher_lists = 3;

const csv::Row list_header = {"bilagsnummer", "sekvens", "oprindeligt filnavn", "lagringsfilnavm"};

std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The sequence field is read the way the C library reads a long: leading white space, an
// optional sign, digits up to the first non-digit ("7abc" is 7). A value that then does not
// fit a sequence is refused before it becomes an int.
int read_sequence(const std::string& text) {
  std::size_t position = text.find_first_not_of(" \t\n\v\f\r");
  if (position == std::string::npos) throw std::invalid_argument("invalid stol argument");
  bool negative = false;
  if (text[position] == '+' || text[position] == '-') {
    negative = text[position] == '-';
    ++position;
  }
  long long value = 0;
  const char* first = text.data() + position;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (end == first) throw std::invalid_argument("invalid stol argument");
  if (error == std::errc::result_out_of_range) throw std::out_of_range("stol argument out of range");
  if (negative) value = -value;
  // One below the largest int, so the next sequence after it still fits.
  if (value < 1 || value >= std::numeric_limits<int>::max())
    throw std::runtime_error(Message_builder() << "Ugyldigt sekvensnummer " << in_quotes(text));
  return static_cast<int>(value);
}

// The file is no longer listed, so losing it costs nothing; one that stays behind is
// deleted as an orphan when the list is next read. Inside a change of the book folder the
// removal is a step of the change, done when its list is in place.
void delete_unlisted_file(const std::filesystem::path& path) {
  try {
    platform::remove_file(path);
  } catch (const std::exception& error) {
    logging::log_error() << "Daybook_vouchers: kunne ikke slette " << in_quotes(path.string()) << ": " << error.what();
  }
}

// Saves the list after a change to it; when the save fails, undo puts the list back as it was
// and the error goes on to the caller.
template <class Undo>
void save_or_undo(const Daybook_vouchers& vouchers, Undo undo) {
  try {
    vouchers.save();
  } catch (const std::exception&) {
    undo();
    throw;
  }
}

}  // namespace

Daybook_vouchers::Daybook_vouchers(const std::filesystem::path& list_file, const std::filesystem::path& voucher_folder,
                                   int format_version)
    : list_file_(list_file), voucher_folder_(voucher_folder) {
  if (format_version < first_format_with_voucher_lists) return;

  // Only plain files can be listed: a link, a folder or a pipe under a listed name would be
  // followed, or block, when the file is read or copied.
  std::set<std::string> folder_names;
  std::set<std::string> plain_file_names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(voucher_folder_)) {
    folder_names.insert(entry.path().filename().string());
    if (entry.symlink_status().type() == std::filesystem::file_type::regular)
      plain_file_names.insert(entry.path().filename().string());
  }

  std::set<std::string> listed_stored_names;
  read_voucher_list(list_file_, "kladdebilagsliste", [&](const csv::Row& row, int line_number) {
    const std::string number_text = csv::field_or_empty(row, 0);
    const int sequence = read_sequence(csv::field_or_empty(row, 1));
    const Transaction_or_invoice_number number(number_text);
    // A name written on another system, or by hand, may carry a folder or characters that
    // have no place in a file name; only its cleaned last component is ever used.
    const std::string original_name = safe_file_name_component(csv::field_or_empty(row, 2));
    const std::string stored_name = csv::field_or_empty(row, 3);
    if (original_name.empty()) throw std::runtime_error("oprindeligt filnavn mangler");
    if (stored_name.empty()) throw std::runtime_error("lagringsfilnavn mangler");

    if (plain_file_names.contains(stored_name)) {
      // Two entries on one stored file would lose it for both when one is removed.
      if (!listed_stored_names.insert(stored_name).second) {
        logging::log_error() << "Daybook_vouchers: linje " << line_number << " gentager lagringsfilnavn "
                             << in_quotes(stored_name) << " og springes over";
        return;
      }
      Daybook_voucher_record record{number, sequence, std::filesystem::path(original_name), stored_name};
      // An equal entry on another stored file keeps that file listed under the next
      // sequence instead of leaving it to be deleted as an orphan.
      if (voucher_list_.contains(record)) record.sequence = max_sequence(number) + 1;
      voucher_list_.insert(std::move(record));
    } else if (number.is_valid()) {
      throw std::runtime_error(Message_builder() << "Fil " << in_quotes(stored_name) << " hørende til bilag "
                                                 << number.to_text() << " mangler");
    } else {
      report_error_and_continue(Message_builder() << "I kladdebilagsfiler mangler filen " << in_quotes(stored_name)
                                                  << "\nhørende til bilag " << number.to_text());
    }
  });

  for (const std::string& name : folder_names) {
    if (listed_stored_names.contains(name)) continue;
    if (std::filesystem::symlink_status(voucher_folder_ / name).type() == std::filesystem::file_type::directory) {
      // The program never makes folders here, so one was put here by hand: it may hold the
      // user's own files, and it blocks nothing, so it is left alone.
      report_error_and_continue(Message_builder() << "Konsistenscheck for kladdebilag fejlede:\n"
                                                  << in_quotes("forældreløs") << " mappe: " << in_quotes(name)
                                                  << "\nMappen ignoreres");
      continue;
    }
    report_error_and_continue(Message_builder() << "Konsistenscheck for kladdebilag fejlede:\n"
                                                << in_quotes("forældreløs") << " bilagsfil: " << in_quotes(name)
                                                << "\nFilen slettes");
    // remove, not remove_all: a link is removed itself, never what it points to.
    std::filesystem::remove(voucher_folder_ / name);
  }
}

Voucher_add_result Daybook_vouchers::add(const Transaction_or_invoice_number& number,
                                         const std::filesystem::path& file) {
  check_precondition(folder_valid(), "add", "folder_valid()");
  logging::log_debug() << "Daybook_vouchers::add, transaction_number " << number << ", file path '"
                       << file.string() << "'";
  const Normalized_filename norm = check_and_build_normalized_filename(file);
  const std::filesystem::path proxy = voucher_folder_ / (new_uuid_text() + extension_text(norm.name.string()));
  logging::log_debug() << "normalized original_filename: '" << norm.name.string() << "'";
  logging::log_debug() << "proxy filename: " << proxy.string();

  Daybook_voucher_record record{number, 0, norm.name, proxy.filename().string()};
  record.sequence = max_sequence(number) + 1;
  // A list made on a new folder (an invoice's own) has not been saved yet.
  create_folder();
  copy_file_durably(file, proxy, false);
  voucher_list_.insert(record);
  save_or_undo(*this, [&] {
    voucher_list_.erase(record);
    delete_unlisted_file(proxy);
  });
  const std::string name = norm.name.string();
  return {norm.truncated, name.substr(0, name.rfind('.'))};
}

Voucher_add_result Daybook_vouchers::add(const Daybook_vouchers& other) {
  check_precondition(folder_valid(), "add", "folder_valid()");
  check_precondition(voucher_folder_ != other.voucher_folder_, "add", "voucher_folder != other.voucher_folder");
  create_folder();
  for (const Daybook_voucher_record& entry : other.voucher_list_) {
    copy_file_durably(other.voucher_folder_ / entry.stored_filename, voucher_folder_ / entry.stored_filename, false);
    voucher_list_.insert(Daybook_voucher_record{entry.transaction_number, max_sequence(entry.transaction_number) + 1,
                                                entry.original_filename, entry.stored_filename});
  }
  save();
  return {false, ""};
}

void Daybook_vouchers::remove(const Daybook_voucher_record& record) { remove(Daybook_voucher_set{record}); }

void Daybook_vouchers::remove(const Daybook_voucher_set& records) {
  const Function_trace trace("valnor::Daybook_vouchers::remove");
  check_precondition(folder_valid(), "remove", "folder_valid()");
  // The listed entries name the stored files: the list order ignores the stored name.
  Daybook_voucher_set removed;
  for (const Daybook_voucher_record& record : records) {
    const auto listed = voucher_list_.find(record);
    check_invariant(listed != voucher_list_.end(), "remove", "erased == 1");
    removed.insert(voucher_list_.extract(listed));
  }
  save_or_undo(*this, [&] { voucher_list_.merge(removed); });
  for (const Daybook_voucher_record& record : removed) {
    const std::filesystem::path path = voucher_folder_ / record.stored_filename;
    logging::log_debug() << "Daybook_vouchers::remove removing " << in_quotes(path.string());
    delete_unlisted_file(path);
  }
}

void Daybook_vouchers::remove_no_save(const Daybook_voucher_record& record) {
  check_precondition(folder_valid(), "remove_no_save", "folder_valid()");
  const auto listed = voucher_list_.find(record);
  check_invariant(listed != voucher_list_.end(), "remove_no_save", "erased ==1");
  const std::filesystem::path path = voucher_folder_ / listed->stored_filename;
  voucher_list_.erase(listed);
  logging::log_debug() << "Daybook_vouchers::remove_no_save removing " << in_quotes(path.string());
  if (!std::filesystem::exists(std::filesystem::symlink_status(path))) {
    logging::log_info() << "Daybook_vouchers::remove_no_save: filen var allerede slettet";
    return;
  }
  // Inside a change of the book folder the file goes with the list that no longer names it.
  platform::remove_file(path);
}

void Daybook_vouchers::clear() {
  const Function_trace trace("valnor::Daybook_vouchers::clear");
  check_precondition(folder_valid(), "clear", "folder_valid()");
  Daybook_voucher_set removed = std::exchange(voucher_list_, {});
  save_or_undo(*this, [&] { voucher_list_ = std::move(removed); });
  for (const Daybook_voucher_record& entry : removed) delete_unlisted_file(voucher_folder_ / entry.stored_filename);
}

Daybook_voucher_record Daybook_vouchers::change_transaction_number(const Daybook_voucher_record& record,
                                                                   const Transaction_or_invoice_number& new_number) {
  check_precondition(folder_valid(), "change_transaction_number", "folder_valid()");
  logging::log_debug() << "Daybook_vouchers::change_transaction_number to " << new_number << " " << record;
  const auto listed = voucher_list_.find(record);
  check_invariant(listed != voucher_list_.end(), "change_transaction_number", "erased == 1");
  const Daybook_voucher_record previous = *listed;
  voucher_list_.erase(listed);
  const Daybook_voucher_record changed{new_number, max_sequence(new_number) + 1, previous.original_filename,
                                       previous.stored_filename};
  voucher_list_.insert(changed);
  save_or_undo(*this, [&] {
    voucher_list_.erase(changed);
    voucher_list_.insert(previous);
  });
  return changed;
}

Daybook_voucher_record Daybook_vouchers::change_original_filename(const Daybook_voucher_record& record,
                                                                  const std::filesystem::path& new_name) {
  check_precondition(folder_valid(), "change_original_filename", "folder_valid()");
  logging::log_debug() << "Daybook_vouchers::change_original_filename to " << in_quotes(new_name.string()) << " "
                       << record;
  // The stem is cleaned and cut on its own, and the record keeps its extension: a cut of the
  // whole name could take the extension off and leave a dot inside the stem to pass for it
  // ("Faktura nr. 1234 ….pdf" would become "Faktura nr.pdf").
  const std::string new_text = new_name.string();
  const std::string_view component = last_file_name_component(new_text);
  const Limited_stem stem = limited_voucher_stem(component.substr(0, component.rfind('.')));
  const auto listed = voucher_list_.find(record);
  check_invariant(listed != voucher_list_.end(), "change_original_filename", "erased == 1");
  const Daybook_voucher_record previous = *listed;
  voucher_list_.erase(listed);
  Daybook_voucher_record changed{
      previous.transaction_number, previous.sequence,
      std::filesystem::path(stem.stem + extension_text(previous.original_filename.string())),
      previous.stored_filename};
  // The new name may meet another file of the number with the same sequence, which would
  // swallow this entry; it takes the next sequence instead.
  if (voucher_list_.contains(changed)) changed.sequence = max_sequence(changed.transaction_number) + 1;
  voucher_list_.insert(changed);
  save_or_undo(*this, [&] {
    voucher_list_.erase(changed);
    voucher_list_.insert(previous);
  });
  return changed;
}

int Daybook_vouchers::count(const Transaction_or_invoice_number& number) const {
  const auto [first, last] = voucher_list_.equal_range(number);
  return static_cast<int>(std::distance(first, last));
}

int Daybook_vouchers::max_sequence(const Transaction_or_invoice_number& number) const {
  // Within one number the entries are ordered by name first, so the largest sequence can be
  // anywhere in the range.
  const auto [first, last] = voucher_list_.equal_range(number);
  int result = 0;
  for (auto entry = first; entry != last; ++entry) result = std::max(result, entry->sequence);
  return result;
}

void Daybook_vouchers::copy(const Daybook_voucher_record& record, const std::filesystem::path& target) const {
  check_precondition(folder_valid(), "copy", "folder_valid()");
  const std::filesystem::path source = voucher_folder_ / record.stored_filename;
  logging::log_debug() << "Daybook_vouchers::copy from " << source.string() << " to " << target.string();
  copy_file_durably(source, target, false, record.original_filename.string());
}

void Daybook_vouchers::copy_all_noclobber(const std::filesystem::path& folder) const {
  check_precondition(folder_valid(), "copy_all_noclobber", "folder_valid()");
  for (const Daybook_voucher_record& entry : voucher_list_)
    copy_file_durably(voucher_folder_ / entry.stored_filename,
                      filename_no_clobber(voucher_file_in_folder(folder, entry.original_filename.string())), false,
                      entry.original_filename.string());
}

void Daybook_vouchers::create_folder() const { create_voucher_folder(voucher_folder_, "Kladdebilagsfolder"); }

void Daybook_vouchers::save() const {
  const Function_trace trace("valnor::Daybook_vouchers::save");
  create_folder();
  write_voucher_list(list_file_, "kladdebilagsfil", [&](std::ostream& file) {
    csv::writer writer(file, list_header, csv::options{';', true});
    for (const Daybook_voucher_record& entry : voucher_list_) {
      writer.write_row({entry.transaction_number.to_text(), std::to_string(entry.sequence),
                        entry.original_filename.filename().string(), entry.stored_filename});
      if (!file) throw std::runtime_error("Skrivefejl ved opdatering af kladdebilagsliste");
    }
  });
}

}  // namespace valnor
