#pragma once
// Writing a backup archive: an optional text preamble and a ustar archive of files and folders.

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace valnor::platform {
class Durable_file;
}

namespace valnor::tar {

// Files archived with other bytes than their own: the key is a file as the writer meets it
// (the folder given to it joined with the names below), the value the file whose bytes are
// written under the key's member name. A backup stores the stamped master data of a book this
// way, while the book itself keeps its own until the archive is complete.
using Stand_ins = std::map<std::filesystem::path, std::filesystem::path>;

// The archive is built beside its target and takes the target's place only in commit(), so
// an archive that fails or is cancelled half-way leaves an older archive of the same name
// untouched, and never leaves a partial one behind.
//
// A stop flag may be null; when another thread sets it, the next check point throws
// user_cancel. Check points: construction, the start of every folder, before each subfolder,
// and every 256 KiB of file data.
//
// Members are named relative to the base folder. Symbolic links, and everything else that is
// neither a regular file nor a folder, are left out. A folder's entries are written in order
// of their names, so one folder always gives the same archive.
//
// Whatever member is being added, an archive that cannot be written throws "Fejl ved
// skrivning af sikkerhedskopien til filen \"<archive file>\"": the archive's target is what
// the user has to see to. This message, and those below that name the archive file, end in
// the operating system's reason in Danish on a line of its own ("Der er ikke mere plads på
// drevet.").
//
// Temporary files that archives of the same kind, cut off with their process, left in the
// target's folder are removed when the next archive is made there.
class archive {
public:
  // A non-empty header text is written first as a 128-byte preamble; a text longer than 72
  // bytes throws std::runtime_error "noise too long". Throws "Kunne ikke oprette filen
  // \"<archive file>\"" when the archive cannot be created.
  archive(std::filesystem::path archive_file, std::filesystem::path base_folder, const std::atomic<bool>* stop_flag,
          const std::string& header_text);
  // Deletes an archive that was not committed; never throws.
  ~archive();
  archive(const archive&) = delete;
  archive& operator=(const archive&) = delete;

  // One regular file. Throws "Kunne ikke åbne filen \"<path>\"" also when the path is a
  // symbolic link, and refuses a file whose size changes while it is copied.
  void add_file(const std::filesystem::path& file, const std::atomic<bool>* stop_flag);

  // The folder's own member, then its content, recursively. Refuses a folder that holds the
  // archive file itself.
  void add_folder(const std::filesystem::path& folder, const std::atomic<bool>* stop_flag);

  // From now on the file is written with the bytes of the source, under its own name.
  void add_stand_in(const std::filesystem::path& file, const std::filesystem::path& source);

  // Writes the end block and puts the archive in place of the target, synced to disk. Does
  // nothing once committed. Throws "Fejl under behandling af filen \"<archive file>\"" when a
  // step fails, the file's sync and the rename included, or when an earlier add failed; the
  // target is then left as it was. Once the archive has taken the target's place it is made:
  // a failure to sync its folder after that is only logged.
  void commit();

private:
  void add_folder_member(const std::filesystem::path& folder, const std::atomic<bool>* stop_flag);
  void add_member(const std::filesystem::path& file, const std::atomic<bool>* stop_flag);

  std::filesystem::path archive_file_;
  std::filesystem::path base_folder_;
  const std::atomic<bool>* stop_flag_;
  std::string header_text_;
  std::unique_ptr<platform::Durable_file> output_;
  std::vector<char> buffer_;
  Stand_ins stand_ins_;
  bool committed_ = false;
  bool broken_ = false;
};

// The folder's content (not the folder itself) as one archive, the folder being the base of
// the member names. The stop flag is tested before each entry of the folder only, not inside
// the entries. On any failure no archive is left, and an older one stays as it was.
void archive_folder(const std::filesystem::path& folder, const std::filesystem::path& archive_file,
                    const std::atomic<bool>* stop_flag, const std::string& header_text,
                    const Stand_ins& stand_ins = {});

}  // namespace valnor::tar
