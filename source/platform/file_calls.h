#pragma once
// The calls by which the engine's file layer changes what is on disk, in one place, so that a
// test can make any one of them fail as a failing disk would, or end the process there.

#include <cstddef>
#include <filesystem>
#include <sys/types.h>

namespace valnor::platform {

// Each call behaves as the system call it names: it returns -1 and sets errno on failure.
// The real implementation is this class itself; a test derives from it and puts its own in
// place with Scoped_file_calls.
class File_calls {
public:
  virtual ~File_calls() = default;

  // open(2) of a new file with O_CREAT and the flags given: a name made in its folder.
  virtual int create(const std::filesystem::path& path, int flags, mode_t mode);
  // write(2).
  virtual ssize_t write(int descriptor, const void* bytes, std::size_t count);
  // fsync(2) of a file or a folder.
  virtual int sync(int descriptor);
  // rename(2): replaces a file at to, or an empty folder.
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // renameat2(2) with RENAME_NOREPLACE: fails with EEXIST when anything is at to.
  virtual int rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);
  // unlink(2) of a file or rmdir(2) of an empty folder.
  virtual int remove(const std::filesystem::path& path, bool folder);
  // mkdir(2).
  virtual int make_folder(const std::filesystem::path& path, mode_t mode);
};

// The calls in use: the real ones unless a test has put others in place.
File_calls& file_calls();

// Puts calls in place for as long as it lives; for tests, set while no other thread writes.
class Scoped_file_calls {
public:
  explicit Scoped_file_calls(File_calls& calls);
  ~Scoped_file_calls();
  Scoped_file_calls(const Scoped_file_calls&) = delete;
  Scoped_file_calls& operator=(const Scoped_file_calls&) = delete;

private:
  File_calls* previous_;
};

}  // namespace valnor::platform
