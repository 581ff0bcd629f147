#pragma once
// A change of several files and folders below one folder that happens whole or not at all,
// across crashes and I/O errors alike.

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace valnor::platform {

// A file or folder that the file system would not make, sync, list or remove. The text is a
// Danish sentence naming it, with the system's reason in Danish on a line of its own below it.
class File_system_error : public std::runtime_error {
public:
  File_system_error(const std::string& text, std::filesystem::path path, std::error_code reason);
  const std::filesystem::path& path() const noexcept { return path_; }
  const std::error_code& code() const noexcept { return reason_; }

private:
  std::filesystem::path path_;
  std::error_code reason_;
};

namespace detail {
// A step of a change: the rename of a file or folder, or the removal of one (with from alone).
struct Change_step {
  bool rename = false;
  std::filesystem::path from;
  std::filesystem::path to;
};
}  // namespace detail

// The change is made in three stages:
//   1. staging: every new file is written and synced beside its target (Durable_file::commit
//      and remove_file hand their work to the change open on their thread), and the renames
//      and removals of existing files and folders are noted as steps;
//   2. the record: a small file in the folder that names every step, written durably; its
//      rename into place is the point from which the change stands;
//   3. installing: the steps are done in order, the folders they touched synced, and the
//      record removed.
// A failure or a crash before the record stands leaves everything as it was (the staged
// files are removed now, or by the next start); once it stands, the next one to take the
// folder finishes the change from the record (finish_unfinished_change). Each step is done
// at most once, so a record can be finished any number of times.
//
// A name made, moved or removed lasts only once its folder is synced, and a power cut may
// keep any of the changes not yet synced and lose the others, whatever their order. So
// whether a step was done is told by the step itself: a move is done when its source is
// gone, a removal when its path is. A step that touches a path an earlier step touched (a
// place an earlier move emptied, a folder that holds an earlier step's file) waits until the
// folders of the earlier steps are synced, so once it is done they are too.
//
// Every step's source must be there when the record is written, and no path may be the
// source of two steps; a target may be a place that an earlier step of the change empties.
// A file staged twice for one target goes in place once, with its last content.
class Durable_change {
public:
  // Opens the change on this thread, first finishing one left unfinished in the folder.
  // Only one change can be open on a thread at a time.
  Durable_change(std::filesystem::path folder, std::string record_name);
  // Removes the staged files of a change that never stood.
  ~Durable_change();
  Durable_change(const Durable_change&) = delete;
  Durable_change& operator=(const Durable_change&) = delete;

  const std::filesystem::path& folder() const noexcept { return folder_; }

  // Steps, done in the order they are given. Paths lie below the folder. A rename of nothing
  // throws std::filesystem::filesystem_error; the removal of nothing is no step. A removal
  // also takes back a file staged for that path.
  void rename(const std::filesystem::path& from, const std::filesystem::path& to);
  void remove(const std::filesystem::path& path);

  // A file outside the folder that goes only once the change stands (for remove_file): its
  // removal is not part of the change, but never comes before it. Failures are ignored.
  void remove_afterwards(const std::filesystem::path& path);

  // The temporary file, synced and closed, takes the target's place when the change is
  // installed. For Durable_file::commit.
  void take_staged_file(const std::filesystem::path& temporary, const std::filesystem::path& target);

  // Writes the record and installs the change; closes it on this thread. Throws
  // Durable_file::write_failed when the record could not be written (nothing changed). Once
  // the record stands the change is made, and commit returns: a change that could not be put
  // fully in place, or whose record may not last yet, is no failure, since the next
  // finish_unfinished_change of its folder completes it. What was left is returned then: a
  // Danish sentence saying so, for the log, with the file or folder it stopped at and the
  // system's reason, for a user who must hear of it; nothing when the change is wholly in
  // place.
  [[nodiscard]] std::optional<File_system_error> commit();

private:
  void close() noexcept;
  std::optional<File_system_error> write_record();
  void drop_staged_file_for(const std::filesystem::path& target) noexcept;
  void remove_files_outside() noexcept;
  void discard_staged_files() noexcept;

  std::filesystem::path folder_;
  std::filesystem::path record_;
  std::vector<detail::Change_step> steps_;
  std::vector<std::filesystem::path> staged_files_;
  std::set<std::filesystem::path> staging_folders_;
  std::vector<std::filesystem::path> removed_afterwards_;
  bool recorded_ = false;
};

// The change open on this thread whose folder holds the path; nullptr when there is none.
Durable_change* open_change_covering(const std::filesystem::path& path) noexcept;

// Finishes the change whose record stands in the folder, if any. A record that is not whole
// was never written by a change and is removed. Throws std::runtime_error "Den afbrudte
// ændring i mappen \"<folder>\" kunne ikke gøres færdig: <reason>".
void finish_unfinished_change(const std::filesystem::path& folder, const std::string& record_name);

// Removes the file now, or, while a change is open on this thread, as a step of that change
// when the change covers it and once the change stands when it does not. A file that is not
// there is no failure. Throws File_system_error.
void remove_file(const std::filesystem::path& path);

// Gives the file a new name in its folder, durably; while a change covering both names is
// open on this thread, as a step of that change. Throws File_system_error.
void rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file or folder with everything in it; a symbolic link goes itself, never what
// it points to. Nothing there is no failure. Throws File_system_error.
void remove_tree(const std::filesystem::path& path);

// Makes the folder and syncs the folder that holds it, so the new name lasts before anything
// depends on it. A folder already there is no failure. Throws File_system_error.
void make_folder_durably(const std::filesystem::path& folder);

// Makes the folder unless something has the name already (then false); nothing is synced,
// for a folder whose name needs to last only once a later sync makes it. Throws
// File_system_error.
bool make_folder_if_free(const std::filesystem::path& folder);

// Makes an empty file in one step (nothing else may be there) and syncs the folder that holds
// it: a mark whose presence alone tells something. Throws File_system_error.
void create_empty_file_durably(const std::filesystem::path& file);

// Removes the temporary files that Durable_file writers cut off in the folder left behind;
// with a file name, only those of that file.
void discard_temporary_files(const std::filesystem::path& folder, const std::string& of_file = {}) noexcept;

// The same in a folder that is not the program's own, where another running copy may be
// writing, on this computer or on another that shares the folder: only the temporary files of
// targets that is_ours accepts (by name), and only when their writer has ended: a process of
// this running system (this_computer_mark) that no longer runs, or, for a file of another
// computer, another boot or process-number namespace, or of an earlier version that did not
// tell its running system, one that has not changed for a day.
void discard_abandoned_temporary_files(const std::filesystem::path& folder,
                                       const std::function<bool(const std::string& target)>& is_ours) noexcept;

// Before a write into a folder the user chose, where other programs keep their files too:
// removes the temporary files that earlier writes of files of the target's kind left there
// when their writer ended (as above). Its kind is its extension; the files that belong to such a file,
// named by its name and more (its checksum), count as of its kind. A target without an
// extension tells no kind, and nothing goes.
void discard_abandoned_temporary_files_like(const std::filesystem::path& target) noexcept;

}  // namespace valnor::platform
