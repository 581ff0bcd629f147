#pragma once
// Writing files so that a reader, or a crash, never meets a half-written file: the new
// content goes into a temporary file beside the target and replaces it in one rename.

#include "platform/identity.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace valnor::platform {

// A new version of one file. The content is written into temporary_path() (through
// write() or by any writer that opens that path); commit() makes it durable and puts it
// in the target's place. Until then, and whenever something fails, the target keeps its
// previous content, and the temporary file is removed.
//
// Failures throw write_failed. Its text names the target: "Kunne ikke åbne filen
// \"<target>\"" when the temporary file cannot be made, otherwise "Fejl ved skrivning af
// filen \"<target>\"", or "Fejl ved skrivning af <role> til filen \"<target>\"" when a
// role ("kontoplanen", "indstillingerne") is given; under it, on a line of its own, the
// system's reason in Danish (file_error_reason) when there is one.
class Durable_file {
public:
  class write_failed : public std::runtime_error {
  public:
    // The text names the file; the reason, when there is one, is added below it.
    write_failed(const std::string& text, std::error_code reason);
    // What the operating system reported, for the log; empty when the failure was ours.
    const std::error_code& reason() const noexcept { return reason_; }

  private:
    std::error_code reason_;
  };

  explicit Durable_file(std::filesystem::path target, std::string role = {});
  ~Durable_file();
  Durable_file(const Durable_file&) = delete;
  Durable_file& operator=(const Durable_file&) = delete;

  const std::filesystem::path& target_path() const noexcept { return target_; }
  const std::filesystem::path& temporary_path() const noexcept { return temporary_; }

  // Appends bytes to the temporary file.
  void write(std::string_view bytes);

  // Syncs the temporary file, renames it over the target and syncs the folder. May be
  // called once. A failure before the rename throws and leaves the target as it was. A failed
  // sync of the folder after it throws too, since the new name may then never reach the disk,
  // but the new content is what every reader finds from the rename on: committed() tells
  // the two apart, and folder_sync_failure() holds the reason.
  //
  // While a Durable_change below whose folder the target lies is open on this thread, the
  // synced temporary file is handed to the change instead, which puts it in place with its
  // other files.
  void commit();

  // True once the rename has happened, or the change has taken the file over.
  bool committed() const noexcept { return committed_; }
  const std::error_code& folder_sync_failure() const noexcept { return folder_sync_failure_; }

  // Throws the write error of this file, for writers that found their own stream broken.
  [[noreturn]] void fail(std::error_code reason = {}) const;

private:
  void discard() noexcept;

  std::filesystem::path target_;
  std::string role_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
  bool committed_ = false;
  std::error_code folder_sync_failure_;
};

// The whole new content of a file, written durably as above.
void write_file_durably(const std::filesystem::path& target, std::string_view bytes, std::string role = {});

// Renames source over target (both in one folder) and syncs the folder. A failed rename
// throws Durable_file::write_failed naming the target; a failed sync after it is returned.
std::error_code replace_file_durably(const std::filesystem::path& source, const std::filesystem::path& target,
                                     const std::string& role = {});

// fsync of a folder, so that the names made, renamed or removed in it last. Some file
// systems cannot sync a folder and say EINVAL; that is no failure.
std::error_code sync_folder(const std::filesystem::path& folder);

// The folder a path lies in; "." for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& path);

// Whether the name is one that Durable_file gives its temporary files.
bool is_temporary_file_name(const std::string& name);

// What a temporary file's name tells: the name of its target, the process that wrote it and
// the computer it ran on. A process number means something only on its own computer, in its
// own run of the system and its own process-number namespace, and a folder may be shared by
// several.
struct Temporary_file_name {
  // Cut, with its extension kept, for a target whose name is near the longest a file system
  // takes.
  std::string target;
  long process = 0;
  // The computer's mark (this_computer_mark); empty in the names of earlier versions, which
  // did not say.
  std::string computer;
};

// ".<target name>.<process>-<counter>-<computer>.tmp", the target's name cut as above; a dot
// in front, so that folder listings skip a file a crash leaves behind.
std::string temporary_file_name(const Temporary_file_name& name, unsigned long counter);
// Nothing when the name is not one that Durable_file gives its temporary files, now or in
// earlier versions.
std::optional<Temporary_file_name> read_temporary_file_name(const std::string& name);

// Sixteen hexadecimal digits made from the text, the same on every computer and in every
// run; short and safe in a file name whatever the text holds. Earlier versions marked their
// temporary files with that of the host name alone.
std::string temporary_file_mark(std::string_view text);

// The mark of a running system: of its host name, boot and process-number namespace together.
std::string running_system_mark(const Running_system& system);

// This computer in the names of temporary files: the mark of this running system, read once.
const std::string& this_computer_mark();

}  // namespace valnor::platform
