#pragma once
// Temporary files that writers left in a folder of the user's, as a crash leaves them, for the
// tests of the writes that must tidy them away and nothing else.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "platform/durable_file.h"
#include "support/temporary_folder.h"

namespace valnor::testing {

// Beside a file the program is about to write there (named like target_name), the folder gets
// the temporary files of another file of that kind, and of its checksum, left by a process of
// this computer that has ended, and some left two days ago by another computer that shares the
// folder and by an earlier version that did not name its computer. To be kept, it gets one
// that a running copy is writing, the fresh ones of another computer and of an earlier version
// (whose process numbers mean nothing here), one of an ended process for a file of another
// kind, and the user's own files.
class Abandoned_temporaries {
public:
  Abandoned_temporaries(const std::filesystem::path& folder, const std::string& target_name) : folder_(folder) {
    const std::string extension = std::filesystem::path(target_name).extension().string();
    const pid_t ended = ended_process();
    const std::string here = platform::this_computer_mark();
    const std::string elsewhere = here == "0123456789abcdef" ? "fedcba9876543210" : "0123456789abcdef";
    const auto temporary = [](const std::string& target, long process, const std::string& computer) {
      return platform::temporary_file_name({target, process, computer}, 0);
    };
    // The temporary of a file's pending checksum belongs to that file's kind too.
    for (const std::string& name : {temporary("tidligere" + extension, ended, here),
                                    temporary("tidligere" + extension + ".checksum.new", ended, here)})
      write_file(folder_ / name, "halvt skrevet");
    for (const std::string& name :
         {temporary("andensteds" + extension, ended, elsewhere), temporary("gammel" + extension, ended, "")}) {
      write_file(folder_ / name, "halvt skrevet for længe siden");
      std::filesystem::last_write_time(folder_ / name,
                                       std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    }
    kept_ = {temporary("igang" + extension, ::getpid(), here),
             temporary("andensteds-nu" + extension, ended, elsewhere),
             temporary("gammel-nu" + extension, ended, ""),
             temporary("noter.txt", ended, here),
             "noter.txt",
             "tidligere" + extension};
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
