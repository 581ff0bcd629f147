/*
 * Creates parent/name as a folder of the effective user's alone, or adopts one already there.
 * Whenever the folder cannot be used, it throws a Danish runtime_error that names the folder and
 * the reason.
 */
#include "platform/private_folder.h"

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/file_error_reason.h"

namespace valnor::platform {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& folder, const std::string& reason) {
  throw std::runtime_error("Den midlertidige mappe \"" + folder.string() + "\" kan ikke bruges: " + reason);
}

// What failed, and below it why, from the call that just failed.
std::string with_system_reason(const std::string& what, File_operation operation = File_operation::writing) {
  return with_file_error_reason(what, std::error_code(errno, std::system_category()), operation);
}

}  // namespace

std::filesystem::path make_private_folder(const std::filesystem::path& parent, const std::string& name) {
  const std::filesystem::path folder = parent / name;
  // EEXIST is let through, so whatever already has the name is judged by the checks below.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) refuse(folder, with_system_reason("den kunne ikke oprettes"));

  struct stat status {};
  // lstat, unlike stat, describes a link itself rather than its target, so a link to a folder is
  // caught by the next check.
  if (::lstat(folder.c_str(), &status) != 0)
    refuse(folder, with_system_reason("den kunne ikke undersøges", File_operation::reading));
  if (S_ISLNK(status.st_mode)) refuse(folder, "den er en symbolsk lænke");
  if (!S_ISDIR(status.st_mode)) refuse(folder, "den er ikke en mappe");
  if (status.st_uid != ::geteuid()) refuse(folder, "den tilhører en anden bruger");
  // Only a mode with group or other bits is changed: 0755 has 0055 set and becomes 0700.
  if ((status.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
    refuse(folder, with_system_reason("dens rettigheder kunne ikke begrænses"));
  return folder;
}

}  // namespace valnor::platform
