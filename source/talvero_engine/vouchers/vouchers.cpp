#include "talvero_engine/vouchers/vouchers.h"

#include "core/checks.h"
#include "core/csv.h"
#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/durable_change.h"
#include "platform/file_error_reason.h"
#include "core/text_cleaning.h"
#include "talvero_engine/vouchers/file_copy.h"
#include "core/function_trace.h"
#include "talvero_engine/vouchers/voucher_file_names.h"
#include "talvero_engine/vouchers/voucher_list_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace valnor {

namespace {

constexpr int first_format_with_voucher_lists = 3;

// "bilag " and the four places the number field has at least.
constexpr std::size_t number_field_end = 10;

const csv::Row list_header = {"bilagsnummer", "filnavn", "check"};

std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The parts of a decorated name "bilag <number>-<sequence> <original>".
struct Decoration {
  std::string sequence_text;
  int sequence = 0;
  std::string original;
};

// Nothing when the name is not decorated the way commit and rename_voucher build names: the
// sequence digits between the "-" after the number field and the next space, greater than 0,
// and an original name with an extension after that space.
std::optional<Decoration> read_decoration(std::string_view filename) {
  if (!filename.starts_with("bilag ") || filename.size() < 13) return std::nullopt;
  const std::size_t space_pos = filename.find(' ', number_field_end);
  const std::size_t dash_pos = filename.find('-', number_field_end);
  if (space_pos == std::string_view::npos || dash_pos == std::string_view::npos || dash_pos > space_pos)
    return std::nullopt;
  Decoration result;
  result.sequence_text = std::string(filename.substr(dash_pos + 1, space_pos - dash_pos - 1));
  const char* first = result.sequence_text.data();
  const char* last = first + result.sequence_text.size();
  const auto [end, error] = std::from_chars(first, last, result.sequence);
  if (first == last || end != last || error != std::errc() || result.sequence <= 0) return std::nullopt;
  result.original = std::string(filename.substr(space_pos + 1));
  if (result.original.find('.') == std::string::npos) return std::nullopt;
  return result;
}

std::runtime_error too_long_error(std::string_view name) {
  return std::runtime_error(Message_builder() << "Filnavnet " << in_quotes(name) << " er for langt\n"
                                              << "brug venligst et kortere navn");
}

std::runtime_error copy_error(std::string_view name, const std::exception& error) {
  logging::log_debug() << "Vouchers::commit, file: " << name << " " << error.what();
  return std::runtime_error(Message_builder() << "Fejl under kopiering af " << in_quotes(name) << ":\n"
                                              << platform::failure_text(error));
}

// Copies that were never listed, or are no longer: left behind, they would only be skipped.
void remove_copies(const std::vector<std::filesystem::path>& copies) {
  for (const std::filesystem::path& copy : copies) {
    std::error_code error;
    std::filesystem::remove(copy, error);
    if (error) logging::log_error() << "Vouchers::commit: kunne ikke slette " << in_quotes(copy.string());
  }
}

bool something_exists(const std::filesystem::path& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}

}  // namespace

Vouchers::Vouchers(const std::filesystem::path& list_file, const std::filesystem::path& voucher_folder,
                   int format_version)
    : list_file_(list_file), voucher_folder_(voucher_folder) {
  if (format_version < first_format_with_voucher_lists) return;

  // Only plain files can be listed: a link, a folder or a pipe under a listed name would be
  // followed, or block, when its fingerprint is taken.
  std::set<std::string> folder_names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(voucher_folder_))
    if (entry.symlink_status().type() == std::filesystem::file_type::regular)
      folder_names.insert(entry.path().filename().string());

  read_voucher_list(list_file_, "bilagsliste", [&](const csv::Row& row, int) {
    const std::string number_text = csv::field_or_empty(row, 0);
    const std::string name = csv::field_or_empty(row, 1);
    std::string check = csv::field_or_empty(row, 2);
    const Transaction_or_invoice_number number(number_text);
    if (!number.is_valid())
      throw std::runtime_error(Message_builder() << "Ugyldigt bilagsnummer" << in_quotes(number_text) << ".");
    if (name.empty()) throw std::runtime_error("filnavn mangler");
    if (!folder_names.contains(name))
      throw std::runtime_error(Message_builder() << "Fil " << in_quotes(name) << " hørende til bilag "
                                                 << number.to_text() << " mangler.");
    // Renaming and showing a posted file take its decoration apart; a name without one is
    // damage to report here rather than a broken contract later.
    if (!read_decoration(name))
      throw std::runtime_error(Message_builder() << "Filnavnet " << in_quotes(name) << " hørende til bilag "
                                                 << number.to_text() << " er ikke et bilagsfilnavn");
    const std::string fingerprint = compute_fingerprint(voucher_folder_ / name);
    if (check.empty())
      check = fingerprint;
    else if (check != fingerprint)
      throw std::runtime_error(Message_builder() << "Konsistenscheck fejlede for filen " << in_quotes(name)
                                                 << " hørende til bilag " << number.to_text());
    voucher_list_.insert(Voucher_record{number, name, check});
    ++voucher_count_[number];
  });
}

int Vouchers::find(const Transaction_or_invoice_number& number) const {
  const auto counted = voucher_count_.find(number);
  return counted == voucher_count_.end() ? 0 : counted->second;
}

int Vouchers::most_files() const {
  int most = 0;
  for (const auto& [number, count] : voucher_count_) most = std::max(most, count);
  return most;
}

std::filesystem::path Vouchers::next_voucher_file_name(const Daybook_voucher_record& entry) const {
  return decorated_voucher_file_name(entry.transaction_number, entry.original_filename,
                                     find(entry.transaction_number) + 1);
}

// The walk has two halves. Each file is first copied in on its own:
//   1. its original name must leave room for the largest decoration;
//   2. it is copied in under the next free decorated name of its number.
// A file that fails here stops the walk; the files copied before it go on to the second
// half, which handles them together, so that a posting of many files writes each list and
// the journal once:
//   3. they are listed with their fingerprints and the list is saved;
//   4. the journal records each as a comment on its number;
//   5. they leave the daybook, whose list is saved, and their daybook copies are deleted.
// A failure in 3 or 4 unlists and deletes the copies again, so nothing has moved. The
// daybook's copies go last, so a file is never in neither place.
void Vouchers::commit(const Add_journal_comments& add_journal_comments, Daybook_vouchers& daybook_vouchers,
                      Daybook_voucher_set& committed) {
  const Function_trace trace("valnor::Vouchers::commit");
  check_precondition(folder_valid(), "commit", "folder_valid()");
  committed.clear();
  const std::set<Voucher_record> previous = voucher_list_;
  Daybook_voucher_set copied;
  std::vector<std::filesystem::path> targets;
  std::vector<Journal_comment> comments;
  std::optional<std::runtime_error> failure;
  const Daybook_voucher_set entries = daybook_vouchers.voucher_list();
  for (const Daybook_voucher_record& entry : entries) {
    if (!entry.transaction_number.is_valid()) continue;
    try {
      if (filename_too_long(entry.original_filename)) throw too_long_error(entry.original_filename.string());
      // A file left under the next name by an interrupted earlier posting is not listed;
      // the next free sequence is taken so it cannot hold up every later posting.
      int sequence = find(entry.transaction_number) + 1;
      std::filesystem::path name = next_voucher_file_name(entry);
      while (something_exists(voucher_folder_ / name)) {
        logging::log_info() << "Vouchers::commit: " << in_quotes(name.string()) << " findes allerede";
        name = decorated_voucher_file_name(entry.transaction_number, entry.original_filename, ++sequence);
      }
      const std::filesystem::path target = voucher_folder_ / name;
      create_folder();
      daybook_vouchers.copy(entry, target);
      targets.push_back(target);
      // Taken from the daybook's copy, which holds the same bytes: inside a change of the book
      // folder the target is only staged until the change is put in place.
      const std::string fingerprint = compute_fingerprint(daybook_vouchers.voucher_folder() / entry.stored_filename);
      voucher_list_.insert(Voucher_record{entry.transaction_number, name.string(), fingerprint});
      ++voucher_count_[entry.transaction_number];
      copied.insert(entry);
      comments.push_back(Journal_comment{"Bilagsfil '" + name.string() + "'", entry.transaction_number});
    } catch (const std::exception& error) {
      failure = copy_error(entry.original_filename.string(), error);
      break;
    }
  }
  if (copied.empty()) {
    if (failure) throw *failure;
    return;
  }

  const std::string first = copied.begin()->original_filename.string();
  try {
    save();
  } catch (const std::exception& error) {
    // The counts stay raised: a sequence is never given out twice while the book is open.
    voucher_list_ = previous;
    remove_copies(targets);
    throw copy_error(first, error);
  }
  try {
    add_journal_comments(comments);
  } catch (const std::exception& error) {
    // A journal that refuses the comments (write-protected) must not get the files. When the
    // list cannot be put back, the files stay listed, which is consistent on disk too.
    call_ignoring_exceptions([&] {
      std::set<Voucher_record> listed = std::exchange(voucher_list_, previous);
      try {
        save();
      } catch (const std::exception&) {
        voucher_list_ = std::move(listed);
        throw;
      }
      remove_copies(targets);
    });
    throw copy_error(first, error);
  }
  try {
    daybook_vouchers.remove(copied);
  } catch (const std::exception& error) {
    throw copy_error(first, error);
  }
  committed = std::move(copied);
  if (failure) throw *failure;
}

void Vouchers::create_folder() const { create_voucher_folder(voucher_folder_, "Bilagsfolder"); }

void Vouchers::save() const {
  const Function_trace trace("valnor::Vouchers::save");
  create_folder();
  // The list is written with CR LF line ends, as it always has been; the reader takes both.
  write_voucher_list(list_file_, "bilagsfil", [&](std::ostream& file) {
    std::ostringstream line;
    csv::writer writer(line, csv::options{';', true});
    const auto write_line = [&](const csv::Row& fields) {
      line.str({});
      writer.write_row(fields);
      file << to_crlf_line_ends(line.str());
    };
    write_line(list_header);
    for (const Voucher_record& record : voucher_list_) {
      write_line({record.transaction_number.to_text(), record.filename, record.check});
      if (!file) throw std::runtime_error("Skrivefejl ved opdatering af bilagsliste");
    }
  });
}

void Vouchers::copy(const Voucher_record& record, const std::filesystem::path& target,
                    std::filesystem::copy_options options) const {
  check_precondition(folder_valid(), "copy", "folder_valid()");
  const bool overwrite =
      (options & std::filesystem::copy_options::overwrite_existing) != std::filesystem::copy_options::none;
  copy_file_durably(voucher_folder_ / record.filename, target, overwrite);
}

void Vouchers::rename_voucher(const Add_journal_comment& add_journal_comment, const Voucher_record& record,
                              std::string new_name) {
  if (new_name.empty()) throw std::runtime_error("Filnavnet må ikke være tomt");
  logging::log_debug() << "rename_voucher: transaction number " << record.transaction_number << ", name "
                       << in_quotes(record.filename);
  check_precondition(voucher_list_.contains(record), "rename_voucher", "voucher_list.contains(vr)");
  check_precondition(record.transaction_number.is_valid(), "rename_voucher", "vr.transaction_number.is_valid()");
  check_precondition(record.filename.starts_with("bilag ") && record.filename.size() >= 13, "rename_voucher",
                     "vr.filename.starts_with (u8\"bilag \") && vr.filename.size() >= 13");
  // Listed names were checked when the list was read, so their decoration is there.
  const std::optional<Decoration> decoration = read_decoration(record.filename);
  check_precondition(decoration.has_value(), "rename_voucher", "space_pos != std::string::npos");
  logging::log_debug() << "rename_voucher: seq_string: " << decoration->sequence_text;
  check_precondition(0 < decoration->sequence, "rename_voucher", "0 < sequence_number");

  // Whatever the caller passes, only one safe file-name component reaches the folder.
  const std::string cleaned = safe_file_name_component(new_name);
  if (cleaned.empty()) throw std::runtime_error("Filnavnet må ikke være tomt");
  const std::string new_original = with_extension(cleaned, extension_text(decoration->original));
  const std::string new_stored =
      decorated_voucher_file_name(record.transaction_number, std::filesystem::path(new_original), decoration->sequence)
          .string();
  if (filename_too_long(std::filesystem::path(cleaned + ".tiff"))) throw too_long_error(new_stored);
  if (new_stored == record.filename) return;

  const std::filesystem::path from = voucher_folder_ / record.filename;
  const std::filesystem::path to = voucher_folder_ / new_stored;
  logging::log_debug() << "Rename '" << from.string() << "' to '" << to.string() << "'";
  // Renaming over another file would lose it; a listed one would also leave the list naming
  // a file twice.
  if (something_exists(to))
    throw std::runtime_error(Message_builder() << "Filen " << in_quotes(new_stored) << " findes allerede");
  platform::rename_file(from, to);

  const std::set<Voucher_record> previous = voucher_list_;
  voucher_list_.erase(record);
  voucher_list_.insert(Voucher_record{record.transaction_number, new_stored, ""});
  try {
    save();
  } catch (const std::exception&) {
    voucher_list_ = previous;
    call_ignoring_exceptions([&] { platform::rename_file(to, from); });
    throw;
  }

  try {
    add_journal_comment("Omdøbt bilagsfil '" + record.filename + "'->'" + new_stored + "'", record.transaction_number);
  } catch (const std::exception&) {
    // A book that refuses the comment (write-protected) must not keep the renamed file. The
    // list on disk and the file's name are switched back together; when that cannot be
    // done the renamed state stands, which is consistent on disk too.
    call_ignoring_exceptions([&] {
      platform::rename_file(to, from);
      std::set<Voucher_record> renamed = std::exchange(voucher_list_, previous);
      try {
        save();
      } catch (const std::exception&) {
        voucher_list_ = std::move(renamed);
        platform::rename_file(from, to);
      }
    });
    throw;
  }
}

}  // namespace valnor
