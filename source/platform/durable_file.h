#pragma once
// Writing files so that a reader, or a crash, never meets a half-written file: the new
// content goes into a temporary file beside the target and replaces it in one rename.

#include <filesystem>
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
// role ("kontoplanen", "indstillingerne") is given.
class Durable_file {
public:
  class write_failed : public std::runtime_error {
  public:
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
  // called once.
  void commit();

  // True once the rename has happened, even when the folder sync after it failed.
  bool committed() const noexcept { return committed_; }

  // Throws the write error of this file, for writers that found their own stream broken.
  [[noreturn]] void fail(std::error_code reason = {}) const;

private:
  void discard() noexcept;

  std::filesystem::path target_;
  std::string role_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
  bool committed_ = false;
};

// The whole new content of a file, written durably as above.
void write_file_durably(const std::filesystem::path& target, std::string_view bytes, std::string role = {});

// Renames source over target (both in one folder) and syncs the folder; throws
// Durable_file::write_failed naming the target.
void replace_file_durably(const std::filesystem::path& source, const std::filesystem::path& target,
                          const std::string& role = {});

}  // namespace valnor::platform
