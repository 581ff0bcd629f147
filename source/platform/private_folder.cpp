#include "platform/private_folder.h"

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace valnor::platform {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& folder, const std::string& reason) {
  throw std::runtime_error("Den midlertidige mappe \"" + folder.string() + "\" kan ikke bruges: " + reason);
}

}  // namespace

std::filesystem::path make_private_folder(const std::filesystem::path& parent, const std::string& name) {
  const std::filesystem::path folder = parent / name;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    refuse(folder, "den kunne ikke oprettes (" + std::system_category().message(errno) + ")");

  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0)
    refuse(folder, "den kunne ikke undersøges (" + std::system_category().message(errno) + ")");
  if (S_ISLNK(status.st_mode)) refuse(folder, "den er en symbolsk lænke");
  if (!S_ISDIR(status.st_mode)) refuse(folder, "den er ikke en mappe");
  if (status.st_uid != ::geteuid()) refuse(folder, "den tilhører en anden bruger");
  if ((status.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
    refuse(folder, "dens rettigheder kunne ikke begrænses (" + std::system_category().message(errno) + ")");
  return folder;
}

}  // namespace valnor::platform
