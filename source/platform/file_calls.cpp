/*
 * Each File_calls method passes its arguments straight to the system call it names, so it returns
 * -1 and sets errno as that call does. file_calls() hands out whichever instance calls_in_use
 * points to, and Scoped_file_calls swaps that pointer for its lifetime and puts back the one it
 * found, so nested scopes unwind in reverse order.
 */
#include "platform/file_calls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace valnor::platform {

namespace {

File_calls real_calls;
// Starts at the real calls, and only Scoped_file_calls changes it.
File_calls* calls_in_use = &real_calls;

}  // namespace

int File_calls::create(const std::filesystem::path& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags | O_CREAT, mode);
}

ssize_t File_calls::write(int descriptor, const void* bytes, std::size_t count) {
  return ::write(descriptor, bytes, count);
}

int File_calls::sync(int descriptor) { return ::fsync(descriptor); }

int File_calls::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str());
}

// AT_FDCWD resolves relative paths against the current working folder, as rename does.
int File_calls::rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int File_calls::remove(const std::filesystem::path& path, bool folder) {
  return folder ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
}

int File_calls::make_folder(const std::filesystem::path& path, mode_t mode) { return ::mkdir(path.c_str(), mode); }

File_calls& file_calls() { return *calls_in_use; }

Scoped_file_calls::Scoped_file_calls(File_calls& calls) : previous_(calls_in_use) { calls_in_use = &calls; }

Scoped_file_calls::~Scoped_file_calls() { calls_in_use = previous_; }

}  // namespace valnor::platform
