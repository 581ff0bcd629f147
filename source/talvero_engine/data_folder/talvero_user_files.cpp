#include "talvero_engine/data_folder/talvero_user_files.h"

#include "core/bounded_int.h"
#include "core/checks.h"
#include "core/csv.h"
#include "core/danish_text.h"
#include "core/fingerprint_protected_file.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/non_negative_double.h"
#include "core/version_text.h"
#include "platform/durable_change.h"
#include "platform/durable_file.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/records/book_folder_change.h"
#include "talvero_engine/records/text_constants.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

namespace valnor {

namespace {

// The index and the settings are held only for one operation, so a short wait is enough for
// another thread or copy to finish; a book folder is in use for as long as its book is open,
// so waiting for it would only delay the refusal.
constexpr int file_lock_attempts = 10;

constexpr std::string_view index_heading = "Talvero";
constexpr std::string_view old_index_heading = "Mappe";
constexpr std::int64_t index_format_version = 1;

const csv::options index_dialect{';', true};

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::runtime_error index_read_error(const std::filesystem::path& index_path, const std::string& reason) {
  return std::runtime_error(Message_builder() << "Fejl under læsning af indexfil " << quoted(index_path) << ":\n"
                                              << reason);
}

// Only plain decimal digits: a folder number becomes a name in the data folder, so signs,
// blanks, separators and anything after the digits are refused rather than read around.
std::optional<int> folder_number_from_text(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int number = 0;
  const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (result.ec != std::errc() || number < 1) return std::nullopt;
  return number;
}

std::filesystem::path book_folder(const std::filesystem::path& user_file_dir, int folder_number) {
  return user_file_dir / std::to_string(folder_number);
}

// A number that no entry uses may still name something on disk: a book folder whose index
// entry was lost, or something put there by hand. Only nothing at all, or an empty folder of
// its own (left by a creation that failed half-way), is taken for a new book.
bool folder_is_free(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  if (error || status.type() != std::filesystem::file_type::directory) return false;
  return std::filesystem::is_empty(folder, error) && !error;
}

// A name that would read back differently from the index would make its book impossible to
// find again.
std::vector<Book_index_entry>::iterator find_entry(std::vector<Book_index_entry>& entries, const std::string& name) {
  return std::find_if(entries.begin(), entries.end(), [&](const Book_index_entry& entry) { return entry.name == name; });
}

// A book's new name must not be another book's.
void refuse_taken_name(std::vector<Book_index_entry>& entries, const std::string& name) {
  if (find_entry(entries, name) != entries.end())
    throw std::runtime_error(Message_builder() << "Et regnskab med navnet \"" << name << "\" findes allerede");
}

}  // namespace

void Talvero_user_files::check_name_can_be_stored(const std::string& name) {
  if (name.empty()) throw std::runtime_error("Regnskabets navn må ikke være tomt");
  const std::string problem = csv::field_round_trip_problem(name, index_dialect);
  if (!problem.empty())
    throw std::runtime_error(Message_builder() << "Regnskabets navn \"" << name << "\" kan ikke bruges: " << problem);
}

Talvero_user_files::Talvero_user_files(const std::filesystem::path& user_file_dir)
    : user_file_dir_(user_file_dir),
      index_path_(user_file_dir / "index.csv"),
      index_checksum_path_(checksum_path(index_path_)),
      settings_path_(user_file_dir / "indstillinger.csv"),
      upload_folder_(user_file_dir / "up"),
      remote_control_path_(user_file_dir / "fjernkopikontrol.csv"),
      remote_control_checksum_path_(checksum_path(remote_control_path_)) {
  check_precondition(std::filesystem::exists(user_file_dir_), "Talvero_user_files",
                     "std::filesystem::exists(user_file_dir)");
  check_precondition(std::filesystem::is_directory(user_file_dir_), "Talvero_user_files",
                     "std::filesystem::is_directory(user_file_dir)");
  logging::log_debug() << "Talvero_user_files ctor using index file " << quoted(index_path_);
  {
    const Sentinel index_lock = lock_index();
    if (std::filesystem::exists(index_path_)) {
      read_index_file();
    } else {
      try {
        write_index_file({});
      } catch (const std::exception& error) {
        logging::log_error() << "Talvero_user_files: " << error.what();
        throw std::runtime_error(Message_builder() << "Talvero indexfil " << quoted(index_path_)
                                                   << " kunne ikke oprettes");
      }
    }
  }
  load_settings();
}

Sentinel Talvero_user_files::lock_index() const {
  Sentinel lock(index_path_, file_lock_attempts);
  tidy();
  return lock;
}

// Everything here is used only under the index lock, apart from a book being made, which its
// own lock guards while it is.
void Talvero_user_files::tidy() const {
  platform::finish_unfinished_change(user_file_dir_, std::string(change_record_name));
  settle_pending_checksum(index_path_);
  platform::discard_temporary_files(user_file_dir_, index_path_.filename().string());
  platform::discard_temporary_files(user_file_dir_, std::string(change_record_name));
  std::error_code error;
  std::vector<std::filesystem::path> leftovers;
  std::vector<std::filesystem::path> empty_folders;
  for (std::filesystem::directory_iterator entry(user_file_dir_, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    std::error_code status_error;
    if (entry->symlink_status(status_error).type() != std::filesystem::file_type::directory) continue;
    const bool restore_work = name.starts_with(restore_work_prefix) &&
                              folder_number_from_text(name.substr(restore_work_prefix.size())).has_value();
    const bool numbered = folder_number_from_text(name).has_value();
    const bool being_made = numbered && std::filesystem::exists(entry->path() / being_made_mark, status_error);
    if (restore_work || being_made) leftovers.push_back(entry->path());
    else if (numbered && std::filesystem::is_empty(entry->path(), status_error) && !status_error)
      empty_folders.push_back(entry->path());
  }
  // A making cut off between the folder and its mark leaves an empty folder that the index
  // does not list. With an index that cannot be read nothing is known to be left over.
  if (!empty_folders.empty()) {
    try {
      std::set<std::filesystem::path> listed;
      for (const Book_index_entry& entry : read_index_file()) listed.insert(book_folder(user_file_dir_, entry.folder_number));
      for (const std::filesystem::path& folder : empty_folders)
        if (!listed.contains(folder)) leftovers.push_back(folder);
    } catch (const std::exception& failure) {
      logging::log_error() << "Talvero_user_files: " << failure.what();
    }
  }
  for (const std::filesystem::path& folder : leftovers) {
    std::error_code lock_error;
    const Sentinel book_lock(folder, lock_error);
    if (lock_error) continue;  // a book still being made
    logging::log_info() << "Talvero_user_files: removing the unfinished " << quoted(folder);
    platform::remove_tree(folder);
  }
}

std::vector<Book_index_entry> Talvero_user_files::read_index_file() const {
  fingerprint_protected_ifile input(std::ios_base::binary, true, index_path_);
  std::vector<Book_index_entry> entries;
  try {
    csv::reader reader(input, true, csv::options{0, true});
    const csv::Row& heading = reader.first_row();
    if (heading.size() < 2) throw std::runtime_error("Uventet indhold af indexfil - filen er beskadiget");
    if (heading[0] == index_heading) {
      if (heading.size() < 3) throw std::runtime_error("For få felter i filen - filen er beskadiget");
      // A version field that is no number is taken as the first version, as it always was.
      const std::int64_t version = detail::read_leading_integer(heading[1]).value_or(1);
      if (version > index_format_version)
        throw std::runtime_error(Message_builder()
                                 << "Datafilerne til Talvero er oprettet af en nyere version (" << heading[2]
                                 << ") af Talvero.\nFilerne kan ikke læses af indeværende version - benyt venligst den "
                                    "nye version af Talvero");
    } else if (heading[0] != old_index_heading) {
      throw std::runtime_error("Uventet overskrift - filen er beskadiget");
    }

    std::set<int> numbers_seen;
    csv::Row row;
    while (reader.get_line(row)) {
      if (row.size() < 2) continue;
      const std::optional<int> number = folder_number_from_text(row[0]);
      if (!number)
        throw std::runtime_error(Message_builder() << "Ugyldigt mappenummer \"" << row[0] << "\" i linje "
                                                   << reader.line_number() << " - filen er beskadiget");
      // Two books in one folder would overwrite each other's files.
      if (!numbers_seen.insert(*number).second)
        throw std::runtime_error(Message_builder() << "Mappenummer " << *number << " er brugt to gange (linje "
                                                   << reader.line_number() << ") - filen er beskadiget");
      entries.push_back({*number, row[1]});
    }
  } catch (const std::exception& error) {
    throw index_read_error(index_path_, platform::failure_text(error));
  }
  if (input.bad())
    throw std::runtime_error(Message_builder() << "Fejl under læsning af indexfil " << quoted(index_path_));
  return entries;
}

std::vector<Book_index_entry> Talvero_user_files::read_index() const {
  const Sentinel index_lock = lock_index();
  return read_index_file();
}

void Talvero_user_files::write_index_file(const std::vector<Book_index_entry>& entries) const {
  std::vector<Book_index_entry> sorted = entries;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Book_index_entry& a, const Book_index_entry& b) { return a.folder_number < b.folder_number; });
  const std::string error_text = Message_builder() << "Fejl under skrivning af indexfil " << quoted(index_path_);
  fingerprint_protected_ofile output(std::ios_base::binary, index_path_);
  csv::writer writer(output, index_dialect);
  writer.write_row({std::string(index_heading), std::to_string(index_format_version), std::string(program_version)});
  for (const Book_index_entry& entry : sorted) writer.write_row({std::to_string(entry.folder_number), entry.name});
  try {
    output.commit();
  } catch (const platform::Durable_file::write_failed& error) {
    logging::log_error() << "write_index_file: " << error.what();
    throw std::runtime_error(platform::with_file_error_reason(error_text, error.reason()));
  }
}

std::vector<std::string> Talvero_user_files::get_book_names() const {
  std::vector<std::string> names;
  for (Book_index_entry& entry : read_index()) names.push_back(std::move(entry.name));
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return danish_less(a, b); });
  return names;
}

bool Talvero_user_files::book_exists(const std::string& name) const {
  const std::vector<std::string> names = get_book_names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::filesystem::path Talvero_user_files::get_book_folder(const std::string& name) const {
  std::vector<Book_index_entry> entries = read_index_file();
  const auto entry = find_entry(entries, name);
  if (entry == entries.end())
    throw std::runtime_error(Message_builder() << "Kunne ikke finde regnskabet \"" << name << "\"");
  return get_book_folder(*entry);
}

std::filesystem::path Talvero_user_files::get_book_folder(const Book_index_entry& entry) const {
  std::filesystem::path folder = book_folder(user_file_dir_, entry.folder_number);
  // A link would let the book's files be read and written outside the data folder.
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::symlink_status(folder, error).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::directory)
    throw std::runtime_error(Message_builder() << "Mappen " << quoted(folder) << " til regnskabet \"" << entry.name
                                               << "\" er ikke en almindelig mappe");
  return folder;
}

Book_owner Talvero_user_files::create_book(const std::string& name, const Book_owner* replaced) {
  check_name_can_be_stored(name);
  const Sentinel index_lock = lock_index();
  std::vector<Book_index_entry> entries = read_index_file();
  if (find_entry(entries, name) != entries.end() && (replaced == nullptr || replaced->get_name() != name))
    throw std::runtime_error(Message_builder() << "Et regnskab med navn\n\"" << name << "\"\n findes allerede");

  // The smallest number free in the index and on disk, so gaps left by deleted books are
  // reused; one whose lock is held belongs to a book being made elsewhere.
  std::set<int> used;
  for (const Book_index_entry& entry : entries) used.insert(entry.folder_number);
  for (int number = 1;; ++number) {
    if (number == INT_MAX) throw std::runtime_error("Der er ikke flere ledige mappenumre i datamappen");
    const std::filesystem::path folder = book_folder(user_file_dir_, number);
    if (used.contains(number) || !folder_is_free(folder)) continue;
    std::optional<Book_owner> owner;
    try {
      // Not yet in the index: should its making fail, the folder alone goes.
      owner.emplace([folder](const std::string&, Sentinel*) { platform::remove_tree(folder); }, name, folder, 0);
    } catch (const Sentinel::lock_failed&) {
      continue;
    }
    // The mark goes in before any file of the book, so what a crash leaves is known for what it is.
    platform::make_folder_durably(folder);
    platform::create_empty_file_durably(folder / being_made_mark);
    return std::move(*owner);
  }
}

void Talvero_user_files::install_book(Book_owner& owner, const Book_owner* replaced) {
  Index_change change(*this);
  install_book(change, owner, replaced);
  change.commit();
  owner.keep = 1;
}

void Talvero_user_files::install_book(Index_change& change, const Book_owner& owner, const Book_owner* replaced) {
  check_precondition(platform::open_change_covering(index_path_) == &change.change(), "install_book",
                     "platform::open_change_covering(index_path_) == &change.change()");
  std::vector<Book_index_entry> entries = read_index_file();
  const std::string name = owner.get_name();
  if (replaced != nullptr)
    std::erase_if(entries, [&](const Book_index_entry& entry) { return entry.name == replaced->get_name(); });
  if (find_entry(entries, name) != entries.end())
    throw std::runtime_error(Message_builder() << "Et regnskab med navn\n\"" << name << "\"\n findes allerede");
  const std::optional<int> number = folder_number_from_text(owner.get_folder().filename().string());
  check_precondition(number.has_value() && owner.get_folder() == book_folder(user_file_dir_, *number), "install_book",
                     "owner.get_folder() == book_folder(user_file_dir_, *number)");
  entries.push_back({*number, name});

  write_index_file(entries);
  change.change().remove(owner.get_folder() / being_made_mark);
  if (replaced != nullptr) change.change().remove(replaced->get_folder());
}

Book_owner Talvero_user_files::open_book(const std::string& name) {
  const Sentinel index_lock = lock_index();
  std::filesystem::path folder = get_book_folder(name);
  return owner_of(name, std::move(folder));
}

Book_owner Talvero_user_files::owner_of(const std::string& name, std::filesystem::path folder) {
  return Book_owner([this](const std::string& book, Sentinel* folder_lock) { remove_book_folder(book, folder_lock); },
                    name, std::move(folder), 1);
}

Talvero_user_files::Index_change::Index_change(const Talvero_user_files& user_files)
    : index_lock_(user_files.lock_index()),
      change_(user_files.user_file_dir_, std::string(change_record_name)) {}

bool Talvero_user_files::Index_change::commit() { return !commit_data_folder_change(change_); }

void Talvero_user_files::rename_book(const Book_owner& owner, const std::string& new_name) {
  Index_change change(*this);
  rename_book(change, owner, new_name);
  change.commit();
}

void Talvero_user_files::check_new_book_name(const std::string& new_name) const {
  check_name_can_be_stored(new_name);
  std::vector<Book_index_entry> entries = read_index_file();
  refuse_taken_name(entries, new_name);
}

void Talvero_user_files::rename_book(Index_change& change, const Book_owner& owner, const std::string& new_name) {
  check_precondition(platform::open_change_covering(index_path_) == &change.change(), "rename_book",
                     "platform::open_change_covering(index_path_) == &change.change()");
  check_name_can_be_stored(new_name);
  std::vector<Book_index_entry> entries = read_index_file();
  refuse_taken_name(entries, new_name);
  const std::string old_name = owner.get_name();
  const auto entry = find_entry(entries, old_name);
  if (entry == entries.end())
    throw std::runtime_error(Message_builder() << "Intern fejl: Kunne ikke finde regnskabet \"" << old_name
                                               << "\" i indeksfil");
  entry->name = new_name;
  write_index_file(entries);
}

void Talvero_user_files::delete_book(const std::string& name) { remove_book_folder(name, nullptr); }

void Talvero_user_files::remove_book_folder(const std::string& name, Sentinel* caller_lock) {
  const Sentinel index_lock = lock_index();
  std::vector<Book_index_entry> entries = read_index_file();
  const auto entry = find_entry(entries, name);
  if (entry == entries.end()) {
    logging::log_error() << "remove_book_folder did not find " << name;
    return;
  }
  // Built from the number alone, so only a direct child of the data folder can be named.
  const std::filesystem::path folder = book_folder(user_file_dir_, entry->folder_number);
  Sentinel own_lock;
  if (caller_lock == nullptr || !caller_lock->holds_lock()) own_lock = Sentinel(folder, 1);
  // The entry and the folder go together: an index naming a half-removed folder would list a
  // book that never opens. The removal never follows a symbolic link: a link in the folder's
  // place, or inside it, goes itself, and what it points to stays.
  entries.erase(entry);
  platform::Durable_change change(user_file_dir_, std::string(change_record_name));
  write_index_file(entries);
  change.remove(folder);
  commit_data_folder_change(change);
  if (caller_lock != nullptr) *caller_lock = Sentinel();
}

bool Talvero_user_files::is_change_record_name(const std::string& name) {
  return name == change_record_name || name == book_change_record_name;
}

double Talvero_user_files::get_zoom() const noexcept {
  try {
    const auto stored = settings_.find(std::string(zoom_key));
    if (stored == settings_.end()) return 1.0;
    const non_negative_double zoom(stored->second);
    if (!zoom.is_valid() || zoom.value() <= 0.5) return 1.0;
    // A factor far beyond the offered text sizes would make the windows unusable.
    return std::min(zoom.value(), maximum_zoom);
  } catch (const std::exception&) {
    return 1.0;
  }
}

void Talvero_user_files::set_zoom(double factor) noexcept {
  try {
    if (!std::isfinite(factor) || factor < 0.5) factor = 1.0;
    settings_[std::string(zoom_key)] = non_negative_double(std::min(factor, maximum_zoom)).to_text();
    save_settings();
  } catch (const std::exception& error) {
    logging::log_error() << "set_zoom: " << error.what();
  }
}

std::filesystem::path Talvero_user_files::get_remembered_folder(std::string_view key) const noexcept {
  try {
    const auto stored = settings_.find(std::string(key));
    if (stored == settings_.end() || stored->second.empty()) return {};
    std::filesystem::path folder(stored->second);
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return folder;
  } catch (const std::exception&) {
  }
  return {};
}

void Talvero_user_files::set_remembered_folder(std::string_view key, const std::filesystem::path& folder) noexcept {
  try {
    store_remembered_folder(key, folder);
  } catch (const std::exception& error) {
    logging::log_error() << "set_remembered_folder: " << error.what();
  }
}

void Talvero_user_files::store_remembered_folder(std::string_view key, const std::filesystem::path& folder) {
  std::string text;
  std::error_code error;
  if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
    text = std::filesystem::absolute(folder).string();
    // A folder name that is not UTF-8 or holds a control character would make the whole
    // settings file unreadable, and with it every other setting.
    if (!csv::field_round_trip_problem(text, csv::options{';', true}).empty()) text.clear();
  }
  const Key_values previous = settings_;
  settings_[std::string(key)] = text;
  try {
    save_settings();
  } catch (...) {
    // What this run reads must be what the next run will find.
    settings_ = previous;
    throw;
  }
}

void Talvero_user_files::set_restore_folder(const std::filesystem::path& folder) noexcept {
  set_remembered_folder(restore_folder_key, folder);
}

std::filesystem::path Talvero_user_files::get_post_close_entries_folder() const noexcept {
  return get_remembered_folder(post_close_entries_folder_key);
}

std::filesystem::path Talvero_user_files::get_pdf_print_folder() const noexcept {
  return get_remembered_folder(pdf_print_folder_key);
}

void Talvero_user_files::set_pdf_print_folder(const std::filesystem::path& folder) noexcept {
  set_remembered_folder(pdf_print_folder_key, folder);
}

void Talvero_user_files::save_settings() {
  const Sentinel settings_lock(settings_path_, file_lock_attempts);
  fingerprint_protected_ofile output(std::ios_base::binary, settings_path_);
  if (!output.is_open())
    throw std::runtime_error(
        platform::with_file_error_reason("Kunne ikke opdatere fil med indstillinger", output.failure_reason()));
  write_key_value_csv(output, settings_);
  try {
    output.commit();
  } catch (const platform::Durable_file::write_failed& error) {
    throw std::runtime_error(Message_builder() << "Kunne ikke opdatere fil med indstillinger\n" << error.what());
  }
}

void Talvero_user_files::load_settings() {
  const Sentinel settings_lock(settings_path_, file_lock_attempts);
  if (!std::filesystem::exists(settings_path_)) return;
  logging::log_debug() << "Reading settings from " << quoted(settings_path_);
  try {
    fingerprint_protected_ifile input(std::ios_base::binary, true, settings_path_);
    read_key_value_csv(input, settings_);
  } catch (const std::exception& error) {
    logging::log_error() << "Failed to read settings: " << error.what();
  }
}

}  // namespace valnor
