#include "platform/durable_change.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/durable_file.h"
#include "platform/file_calls.h"
#include "platform/file_error_reason.h"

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

// "Mappen \"<path>\" kunne ikke slettes" and the reason below it: what could not be done, to
// what, and why.
[[noreturn]] void throw_system_error(const std::string& noun, const fs::path& path, const std::string& failed,
                                     const std::error_code& reason = last_error(),
                                     File_operation operation = File_operation::writing) {
  throw File_system_error(with_file_error_reason(noun + " " + quoted(path) + " " + failed, reason, operation), path,
                          reason);
}

// A new name lasts once the folder holding it is synced.
void sync_parent_of(const fs::path& path) {
  if (const std::error_code error = sync_folder(folder_of(path)))
    throw_system_error("Mappen", folder_of(path), "kunne ikke skrives til disken", error);
}

// Removes the temporary files of the folder that the test accepts by their path and name.
template <class Test>
void discard_matching_temporary_files(const fs::path& folder, const Test& test) noexcept {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::optional<Temporary_file_name> name = read_temporary_file_name(entry->path().filename().string());
    std::error_code status_error;
    if (name && test(entry->path(), *name) && entry->symlink_status(status_error).type() == fs::file_type::regular)
      ::unlink(entry->path().c_str());
  }
}

// Longer than any write leaves its temporary file untouched while it works, and than any two
// computers' clocks differ, or a laptop sleeps in the middle of a backup.
constexpr std::chrono::hours longest_pause_of_a_write(24);

// Whether the writer of a temporary file has ended. One of this running system (this computer
// since its start, in this process-number namespace) is asked by its process number: kill
// with no signal tells whether a process of that number runs (EPERM: it does, under another
// user); a number reused by another process keeps the file, which costs nothing. The number
// of a writer on another computer that shares the folder, even one of the same host name, or
// in a container with numbers of its own, means nothing here, and neither does one in the
// names of earlier versions, which told no computer or only its host name: such a file is
// taken for abandoned only when it has not changed for longer than a write could pause.
// Taking it while its writer works would fail that writer's good backup.
bool writer_has_ended(const fs::path& path, const Temporary_file_name& name) {
  if (name.computer == this_computer_mark())
    return name.process > 0 && ::kill(static_cast<pid_t>(name.process), 0) != 0 && errno == ESRCH;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  return std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(status.st_mtime) >
         longest_pause_of_a_write;
}

// The Danish words for a failed step, with the path it stopped at and the system's reason
// below them.
File_system_error step_error(const std::string& what, const fs::path& path, const std::error_code& reason) {
  return File_system_error(with_file_error_reason(what, reason), path, reason);
}

void sync_touched_folder(const fs::path& folder) {
  if (const std::error_code error = sync_folder(folder))
    throw step_error("mappen " + quoted(folder) + " kunne ikke skrives til disken", folder, error);
}

// The paths a step changes: the source and the target of a move, the path of a removal.
std::vector<fs::path> paths_of(const Step& step) {
  if (step.rename) return {step.from, step.to};
  return {step.from};
}

// The folders whose listings a step changes.
std::vector<fs::path> folders_of(const Step& step) {
  if (step.rename) return {folder_of(step.from), folder_of(step.to)};
  return {folder_of(step.from)};
}

bool is_within(const fs::path& inner, const fs::path& outer) {
  auto [outer_end, inner_at] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return outer_end == outer.end();
}

// Whether two steps touch one path, or one a path inside the other's: the later step's
// effect then hides whether the earlier one was done, or depends on it.
bool overlap(const Step& earlier, const Step& later) {
  for (const fs::path& a : paths_of(earlier))
    for (const fs::path& b : paths_of(later))
      if (is_within(a, b) || is_within(b, a)) return true;
  return false;
}

// Whether each step is done, by what is there now. A step tells by itself: its source is gone
// (a move's source exists until it is done, and no other step of the change makes it again
// before the step is synced). A later step that overlaps it was only begun once it was synced,
// so when that one is done, this one is too, whatever its own look.
std::vector<bool> steps_done(const std::vector<Step>& steps) {
  std::vector<bool> done(steps.size(), false);
  for (std::size_t position = steps.size(); position > 0; --position) {
    const std::size_t i = position - 1;
    done[i] = !exists_as_anything(steps[i].from);
    for (std::size_t later = i + 1; later < steps.size() && !done[i]; ++later)
      done[i] = done[later] && overlap(steps[i], steps[later]);
  }
  return done;
}

// The steps done since the folders they touched were last synced.
class Unsynced_steps {
public:
  void add(const Step& step) {
    steps_.push_back(step);
    for (const fs::path& folder : folders_of(step)) folders_.insert(folder);
  }
  // Syncs the folders of the steps that the next one overlaps, so that it is done only once
  // they last.
  void sync_before(const Step& next) {
    const bool depends =
        std::any_of(steps_.begin(), steps_.end(), [&](const Step& earlier) { return overlap(earlier, next); });
    if (!depends) return;
    for (const fs::path& folder : folders_)
      if (exists_as_anything(folder)) sync_touched_folder(folder);
    steps_.clear();
    folders_.clear();
  }

private:
  std::vector<Step> steps_;
  std::set<fs::path> folders_;
};

// A move that fails names its target: the file the user knows, which the move was to replace.
void do_step(const Step& step) {
  if (!step.rename) {
    remove_tree(step.from);
  } else if (file_calls().rename(step.from, step.to) != 0) {
    throw step_error(quoted(step.from) + " kunne ikke flyttes til " + quoted(step.to), step.to, last_error());
  }
}

// Does the steps not yet done, syncs every folder they touched, then removes the record.
// Steps already done may not last yet (a process killed before its syncs leaves them only in
// memory), so they count as unsynced until the first sync.
void install(const fs::path& record, const std::vector<Step>& steps, const std::vector<bool>& done) {
  Unsynced_steps unsynced;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (done[i]) unsynced.add(steps[i]);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (done[i]) continue;
    unsynced.sync_before(steps[i]);
    do_step(steps[i]);
    unsynced.add(steps[i]);
  }
  std::set<fs::path> touched;
  for (const Step& step : steps)
    for (const fs::path& folder : folders_of(step)) touched.insert(folder);
  for (const fs::path& folder : touched)
    if (exists_as_anything(folder)) sync_touched_folder(folder);
  // Only once every step lasts may the record go: without it nothing could finish them.
  if (file_calls().remove(record, false) != 0)
    throw step_error(quoted(record) + " kunne ikke slettes", record, last_error());
  sync_touched_folder(folder_of(record));
}

// The steps of a whole record, with absolute paths; nothing when the record is not one that
// a change wrote whole.
std::optional<std::vector<Step>> read_record(const fs::path& folder, const fs::path& record) {
  std::ifstream input(record, std::ios::binary);
  if (!input.is_open()) throw step_error(quoted(record) + " kunne ikke læses", record, last_error());
  // Block by block up to one byte past the limit: a record costs what it holds, not the limit.
  std::string content;
  std::array<char, 4096> block{};
  do {
    input.read(block.data(), block.size());
    content.append(block.data(), static_cast<std::size_t>(input.gcount()));
  } while (input && content.size() <= static_cast<std::size_t>(largest_record));
  if (input.bad()) throw step_error(quoted(record) + " kunne ikke læses", record, last_error());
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

// What a change that stands left undone, where it stopped and why.
File_system_error unfinished(const fs::path& folder, const File_system_error& reason) {
  return File_system_error("Ændringen i mappen " + quoted(folder) + " er gemt, men kunne ikke gøres færdig: " +
                               reason.what() + "\nDen gøres færdig, næste gang mappen tages i brug",
                           reason.path(), reason.code());
}

}  // namespace

File_system_error::File_system_error(const std::string& text, fs::path path, std::error_code reason)
    : std::runtime_error(text), path_(std::move(path)), reason_(reason) {}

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

// Nothing there is nothing to remove; noted anyway, the step would look done from the start.
void Durable_change::remove(const fs::path& path) {
  relative_below(folder_, path);
  drop_staged_file_for(path);
  if (exists_as_anything(path)) steps_.push_back(Step{false, path, {}});
}

void Durable_change::remove_afterwards(const fs::path& path) { removed_afterwards_.push_back(path); }

// The file staged last for a target is the one that goes in place; an earlier one would be a
// second step onto the same name, to no purpose.
void Durable_change::take_staged_file(const fs::path& temporary, const fs::path& target) {
  drop_staged_file_for(target);
  staged_files_.push_back(temporary);
  staging_folders_.insert(folder_of(temporary));
  rename(temporary, target);
}

void Durable_change::drop_staged_file_for(const fs::path& target) noexcept {
  const auto staged = [&](const Step& step) {
    return step.rename && step.to == target &&
           std::find(staged_files_.begin(), staged_files_.end(), step.from) != staged_files_.end();
  };
  for (auto step = std::find_if(steps_.begin(), steps_.end(), staged); step != steps_.end();
       step = std::find_if(steps_.begin(), steps_.end(), staged)) {
    ::unlink(step->from.c_str());
    staged_files_.erase(std::find(staged_files_.begin(), staged_files_.end(), step->from));
    steps_.erase(step);
  }
}

// Returns what is left when the record stands but its folder could not be synced.
std::optional<File_system_error> Durable_change::write_record() {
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
  try {
    record.commit();
  } catch (const Durable_file::write_failed&) {
    if (!record.committed()) throw;
    // The record stands for every reader now, but a change must not be put in place before
    // its record lasts: a power cut could keep the one and lose the other.
    recorded_ = true;
    return unfinished(folder_, step_error("mappen " + quoted(folder_) + " kunne ikke skrives til disken", folder_,
                                          record.folder_sync_failure()));
  }
  recorded_ = true;
  return std::nullopt;
}

std::optional<File_system_error> Durable_change::commit() {
  close();
  if (steps_.empty()) {
    remove_files_outside();
    return std::nullopt;
  }
  std::optional<File_system_error> left;
  try {
    // The staged files' names must last before the record that names them does.
    for (const fs::path& folder : staging_folders_)
      if (const std::error_code error = sync_folder(folder))
        throw Durable_file::write_failed("Fejl ved skrivning af filen " + quoted(record_), error);
    left = write_record();
  } catch (const std::exception&) {
    discard_staged_files();
    throw;
  }
  if (!left) {
    try {
      install(record_, steps_, std::vector<bool>(steps_.size(), false));
    } catch (const File_system_error& error) {
      left = unfinished(folder_, error);
    } catch (const std::exception& error) {
      left = unfinished(folder_, File_system_error(failure_text(error), folder_, std::error_code()));
    }
  }
  remove_files_outside();
  return left;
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
    install(record, *steps, steps_done(*steps));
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
  if (file_calls().remove(path, false) != 0 && errno != ENOENT) throw_system_error("Filen", path, "kunne ikke slettes");
}

void rename_file(const fs::path& from, const fs::path& to) {
  Durable_change* change = open_change_covering(from);
  if (change != nullptr && open_change_covering(to) == change) {
    if (!exists_as_anything(from))
      throw File_system_error("Filen " + quoted(from) + " kunne ikke omdøbes, da den ikke findes", from,
                              std::make_error_code(std::errc::no_such_file_or_directory));
    change->rename(from, to);
    return;
  }
  if (file_calls().rename(from, to) != 0) throw_system_error("Filen", from, "kunne ikke omdøbes");
  sync_parent_of(to);
}

void remove_tree(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return;
    throw_system_error("Filen eller mappen", path, "kunne ikke undersøges", last_error(), File_operation::reading);
  }
  const bool folder = S_ISDIR(status.st_mode);
  if (folder) {
    std::error_code error;
    std::vector<fs::path> children;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error))
      children.push_back(entry->path());
    if (error) throw_system_error("Mappen", path, "kunne ikke gennemgås", error, File_operation::listing);
    for (const fs::path& child : children) remove_tree(child);
  }
  if (file_calls().remove(path, folder) != 0 && errno != ENOENT)
    throw_system_error(folder ? "Mappen" : "Filen", path, "kunne ikke slettes");
}

bool make_folder_if_free(const fs::path& folder) {
  if (file_calls().make_folder(folder, 0777) == 0) return true;
  if (errno == EEXIST) return false;
  throw_system_error("Mappen", folder, "kunne ikke oprettes");
}

void make_folder_durably(const fs::path& folder) {
  if (!make_folder_if_free(folder)) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0)
      throw_system_error("Mappen", folder, "kunne ikke undersøges", last_error(), File_operation::reading);
    if (!S_ISDIR(status.st_mode))
      throw File_system_error("Mappen " + quoted(folder) + " kunne ikke oprettes, da der står en fil med samme navn",
                              folder, std::make_error_code(std::errc::not_a_directory));
    return;
  }
  sync_parent_of(folder);
}

void create_empty_file_durably(const fs::path& file) {
  const int descriptor = file_calls().create(file, O_WRONLY | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor < 0) throw_system_error("Filen", file, "kunne ikke oprettes");
  ::close(descriptor);
  sync_parent_of(file);
}

void discard_temporary_files(const fs::path& folder, const std::string& of_file) noexcept {
  discard_matching_temporary_files(folder, [&](const fs::path&, const Temporary_file_name& name) {
    // The file's checksum and its pending one belong to it too.
    return of_file.empty() || name.target == of_file || name.target.starts_with(of_file + ".");
  });
}

void discard_abandoned_temporary_files(const fs::path& folder,
                                       const std::function<bool(const std::string& target)>& is_ours) noexcept {
  discard_matching_temporary_files(folder, [&](const fs::path& path, const Temporary_file_name& name) {
    return is_ours(name.target) && writer_has_ended(path, name);
  });
}

void discard_abandoned_temporary_files_like(const fs::path& target) noexcept {
  const std::string extension = target.extension().string();
  if (extension.empty()) return;
  discard_abandoned_temporary_files(folder_of(target), [&](const std::string& name) {
    return name.ends_with(extension) || name.find(extension + ".") != std::string::npos;
  });
}

}  // namespace valnor::platform
