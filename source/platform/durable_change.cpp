#include "platform/durable_change.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/durable_file.h"
#include "platform/file_calls.h"

namespace valnor::platform {

namespace {

namespace fs = std::filesystem;

thread_local Durable_change* change_open_on_this_thread = nullptr;

constexpr std::string_view record_heading = "talvero-ændring\t1";
constexpr std::string_view rename_mark = "R";
constexpr std::string_view remove_mark = "D";
constexpr std::string_view end_mark = "slut";
// A record names a few files per voucher of a posting, or two folders per book of a system
// restore; anything larger was not written by a change.
constexpr std::streamsize largest_record = 16 * 1024 * 1024;

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::error_code last_error() { return std::error_code(errno, std::system_category()); }

bool exists_as_anything(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// A relative path that stays below the folder: no root, no empty, "." or ".." component.
bool is_plain_relative(const fs::path& path) {
  if (path.empty() || path.is_absolute()) return false;
  for (const fs::path& part : path)
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

fs::path relative_below(const fs::path& folder, const fs::path& path) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  const std::string text = relative.string();
  if (!is_plain_relative(relative) || text.find_first_of("\t\n") != std::string::npos)
    throw std::logic_error("Durable_change: " + path.string() + " is not below " + folder.string());
  return relative;
}

using Step = detail::Change_step;

[[noreturn]] void throw_system_error(const std::string& what, const fs::path& path) {
  throw fs::filesystem_error(what, path, last_error());
}

void rename_step(const Step& step) {
  if (file_calls().rename(step.from, step.to) != 0)
    throw fs::filesystem_error("rename", step.from, step.to, last_error());
}

// Steps are done in order, so after a cut the steps before some point are done and the rest
// are not. The last step that shows itself done marks that point: a rename is done when its
// source is gone and its target there, a removal when its path is gone. A step's own source
// exists until it is done, so no later step looks done before it is; earlier steps need no
// look, which matters where a later step has filled a place an earlier one emptied.
std::size_t first_step_not_done(const std::vector<Step>& steps) {
  for (std::size_t position = steps.size(); position > 0; --position) {
    const Step& step = steps[position - 1];
    const bool done = step.rename ? !exists_as_anything(step.from) && exists_as_anything(step.to)
                                  : !exists_as_anything(step.from);
    if (done) return position;
  }
  return 0;
}

// The Danish words for a failed step, with the system's reason.
std::runtime_error step_error(const std::string& what, const std::error_code& reason) {
  return std::runtime_error(what + " (" + reason.message() + ")");
}

void sync_touched_folder(const fs::path& folder) {
  if (const std::error_code error = sync_folder(folder))
    throw step_error("mappen " + quoted(folder) + " kunne ikke skrives til disken", error);
}

// Does the steps not yet done, syncs every folder they touched, then removes the record. A
// rename whose source is gone was done by an earlier finishing that was itself cut off.
void install(const fs::path& record, const std::vector<Step>& steps) {
  for (std::size_t position = first_step_not_done(steps); position < steps.size(); ++position) {
    const Step& step = steps[position];
    try {
      if (!step.rename)
        remove_tree(step.from);
      else if (exists_as_anything(step.from))
        rename_step(step);
    } catch (const fs::filesystem_error& error) {
      if (step.rename)
        throw step_error(quoted(step.from) + " kunne ikke flyttes til " + quoted(step.to), error.code());
      throw step_error(quoted(error.path1()) + " kunne ikke slettes", error.code());
    }
  }
  std::set<fs::path> touched;
  for (const Step& step : steps) {
    touched.insert(folder_of(step.from));
    if (step.rename) touched.insert(folder_of(step.to));
  }
  for (const fs::path& folder : touched)
    if (exists_as_anything(folder)) sync_touched_folder(folder);
  // Only once every step lasts may the record go: without it nothing could finish them.
  if (file_calls().remove(record, false) != 0) throw step_error(quoted(record) + " kunne ikke slettes", last_error());
  sync_touched_folder(folder_of(record));
}

// The steps of a whole record, with absolute paths; nothing when the record is not one that
// a change wrote whole.
std::optional<std::vector<Step>> read_record(const fs::path& folder, const fs::path& record) {
  std::ifstream input(record, std::ios::binary);
  if (!input.is_open()) throw step_error(quoted(record) + " kunne ikke læses", last_error());
  std::string content(static_cast<std::size_t>(largest_record) + 1, '\0');
  input.read(content.data(), largest_record + 1);
  if (input.bad()) throw step_error(quoted(record) + " kunne ikke læses", last_error());
  content.resize(static_cast<std::size_t>(input.gcount()));
  if (content.size() > static_cast<std::size_t>(largest_record)) return std::nullopt;

  std::vector<Step> steps;
  std::istringstream lines(content);
  std::string line;
  if (!std::getline(lines, line) || line != record_heading) return std::nullopt;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() == 2 && fields[0] == end_mark) {
      if (fields[1] != std::to_string(steps.size()) || lines.peek() != std::char_traits<char>::eof())
        return std::nullopt;
      return steps;
    }
    const bool rename = fields[0] == rename_mark;
    if (!(rename && fields.size() == 3) && !(fields[0] == remove_mark && fields.size() == 2)) return std::nullopt;
    Step step{rename, fields[1], rename ? fields[2] : std::string()};
    if (!is_plain_relative(step.from) || (rename && !is_plain_relative(step.to))) return std::nullopt;
    step.from = folder / step.from;
    if (rename) step.to = folder / step.to;
    steps.push_back(std::move(step));
  }
  return std::nullopt;
}

std::string unfinished_text(const fs::path& folder, const std::exception& reason) {
  return "Ændringen i mappen " + quoted(folder) + " er gemt, men kunne ikke gøres færdig: " + reason.what() +
         "\nDen gøres færdig, næste gang mappen tages i brug";
}

}  // namespace

Durable_change::Durable_change(fs::path folder, std::string record_name)
    : folder_(std::move(folder)), record_(folder_ / record_name) {
  if (change_open_on_this_thread != nullptr) throw std::logic_error("Durable_change: a change is already open");
  finish_unfinished_change(folder_, record_name);
  change_open_on_this_thread = this;
}

Durable_change::~Durable_change() {
  close();
  if (!recorded_) discard_staged_files();
}

void Durable_change::discard_staged_files() noexcept {
  for (const fs::path& staged : staged_files_) ::unlink(staged.c_str());
  staged_files_.clear();
}

void Durable_change::close() noexcept {
  if (change_open_on_this_thread == this) change_open_on_this_thread = nullptr;
}

void Durable_change::rename(const fs::path& from, const fs::path& to) {
  relative_below(folder_, from);
  relative_below(folder_, to);
  if (!exists_as_anything(from))
    throw fs::filesystem_error("rename", from, to, std::make_error_code(std::errc::no_such_file_or_directory));
  steps_.push_back(Step{true, from, to});
}

// Nothing there is nothing to remove; noted anyway, the step would look done from the start
// and hide the steps before it from the one finishing the change.
void Durable_change::remove(const fs::path& path) {
  relative_below(folder_, path);
  if (exists_as_anything(path)) steps_.push_back(Step{false, path, {}});
}

void Durable_change::remove_afterwards(const fs::path& path) { removed_afterwards_.push_back(path); }

void Durable_change::take_staged_file(const fs::path& temporary, const fs::path& target) {
  staged_files_.push_back(temporary);
  staging_folders_.insert(folder_of(temporary));
  rename(temporary, target);
}

void Durable_change::write_record() const {
  std::string content = std::string(record_heading) + "\n";
  for (const Step& step : steps_) {
    if (step.rename)
      content += std::string(rename_mark) + "\t" + relative_below(folder_, step.from).string() + "\t" +
                 relative_below(folder_, step.to).string() + "\n";
    else
      content += std::string(remove_mark) + "\t" + relative_below(folder_, step.from).string() + "\n";
  }
  content += std::string(end_mark) + "\t" + std::to_string(steps_.size()) + "\n";
  Durable_file record(record_);
  record.write(content);
  record.commit();
  // The record stands for every reader now, but a change must not be put in place before its
  // record lasts: a power cut could keep the one and lose the other.
  if (const std::error_code error = record.folder_sync_failure())
    throw unfinished(
        unfinished_text(folder_, step_error("mappen " + quoted(folder_) + " kunne ikke skrives til disken", error)));
}

void Durable_change::commit() {
  close();
  if (steps_.empty()) {
    remove_files_outside();
    return;
  }
  try {
    // The staged files' names must last before the record that names them does.
    for (const fs::path& folder : staging_folders_)
      if (const std::error_code error = sync_folder(folder))
        throw Durable_file::write_failed("Fejl ved skrivning af filen " + quoted(record_), error);
    write_record();
  } catch (const unfinished&) {
    recorded_ = true;
    remove_files_outside();
    throw;
  } catch (const std::exception&) {
    discard_staged_files();
    throw;
  }
  recorded_ = true;
  try {
    install(record_, steps_);
  } catch (const std::exception& error) {
    remove_files_outside();
    throw unfinished(unfinished_text(folder_, error));
  }
  remove_files_outside();
}

void Durable_change::remove_files_outside() noexcept {
  for (const fs::path& path : removed_afterwards_) file_calls().remove(path, false);
  removed_afterwards_.clear();
}

Durable_change* open_change_covering(const fs::path& path) noexcept {
  Durable_change* change = change_open_on_this_thread;
  if (change == nullptr) return nullptr;
  const fs::path relative = path.lexically_normal().lexically_relative(change->folder().lexically_normal());
  return is_plain_relative(relative) ? change : nullptr;
}

void finish_unfinished_change(const fs::path& folder, const std::string& record_name) {
  const fs::path record = folder / record_name;
  if (!exists_as_anything(record)) return;
  try {
    const std::optional<std::vector<Step>> steps = read_record(folder, record);
    if (!steps) {
      remove_tree(record);
      return;
    }
    install(record, *steps);
  } catch (const std::exception& error) {
    throw std::runtime_error("Den afbrudte ændring i mappen " + quoted(folder) +
                             " kunne ikke gøres færdig: " + error.what());
  }
}

void remove_file(const fs::path& path) {
  if (Durable_change* change = change_open_on_this_thread) {
    if (open_change_covering(path) != nullptr)
      change->remove(path);
    else
      change->remove_afterwards(path);
    return;
  }
  if (file_calls().remove(path, false) != 0 && errno != ENOENT) throw_system_error("unlink", path);
}

void remove_tree(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return;
    throw_system_error("lstat", path);
  }
  const bool folder = S_ISDIR(status.st_mode);
  if (folder) {
    std::error_code error;
    std::vector<fs::path> children;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error))
      children.push_back(entry->path());
    if (error) throw fs::filesystem_error("remove_tree", path, error);
    for (const fs::path& child : children) remove_tree(child);
  }
  if (file_calls().remove(path, folder) != 0 && errno != ENOENT) throw_system_error("remove", path);
}

void make_folder_durably(const fs::path& folder) {
  if (file_calls().make_folder(folder, 0777) != 0) {
    if (errno != EEXIST) throw_system_error("mkdir", folder);
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) throw_system_error("lstat", folder);
    if (!S_ISDIR(status.st_mode))
      throw fs::filesystem_error("mkdir", folder, std::make_error_code(std::errc::not_a_directory));
    return;
  }
  if (const std::error_code error = sync_folder(folder_of(folder))) throw fs::filesystem_error("fsync", folder, error);
}

void create_empty_file_durably(const fs::path& file) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor < 0) throw_system_error("open", file);
  ::close(descriptor);
  if (const std::error_code error = sync_folder(folder_of(file))) throw fs::filesystem_error("fsync", file, error);
}

void discard_temporary_files(const fs::path& folder, const std::string& of_file) noexcept {
  const std::string prefix = "." + of_file + ".";
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    std::error_code status_error;
    if (is_temporary_file_name(name) && (of_file.empty() || name.starts_with(prefix)) &&
        entry->symlink_status(status_error).type() == fs::file_type::regular)
      ::unlink(entry->path().c_str());
  }
}

}  // namespace valnor::platform
