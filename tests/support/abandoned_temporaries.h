#pragma once
// Temporary files that writers left in a folder of the user's, as a crash leaves them, for the
// tests of the writes that must tidy them away and nothing else.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/temporary_folder.h"

namespace valnor::testing {

// Beside a file the program is about to write there (named like target_name), the folder gets
// the temporary files of another file of that kind, and of its checksum, left by a process that
// has ended; and, to be kept, one that a running copy is writing, one of an ended process for a
// file of another kind, and the user's own files.
class Abandoned_temporaries {
public:
  Abandoned_temporaries(const std::filesystem::path& folder, const std::string& target_name) : folder_(folder) {
    const std::string extension = std::filesystem::path(target_name).extension().string();
    const std::string ended = std::to_string(ended_process());
    const std::string running = std::to_string(::getpid());
    // The temporary of a file's pending checksum belongs to that file's kind too.
    const std::string abandoned[] = {".tidligere" + extension + "." + ended + "-0.tmp",
                                     ".tidligere" + extension + ".checksum.new." + ended + "-1.tmp"};
    kept_ = {".igang" + extension + "." + running + "-7.tmp", ".noter.txt." + ended + "-0.tmp", "noter.txt",
             "tidligere" + extension};
    for (const std::string& name : abandoned) write_file(folder_ / name, "halvt skrevet");
    for (const std::string& name : kept_) write_file(folder_ / name, "bevares");
  }

  // The names the folder holds besides the files written; after a tidy write, kept().
  std::set<std::string> names_besides(const std::set<std::string>& written) const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (!written.contains(entry.path().filename())) names.insert(entry.path().filename());
    return names;
  }
  const std::set<std::string>& kept() const { return kept_; }

private:
  static pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }

  std::filesystem::path folder_;
  std::set<std::string> kept_;
};

}  // namespace valnor::testing
