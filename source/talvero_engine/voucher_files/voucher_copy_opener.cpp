/*
 * Copies one voucher file into a fresh temporary folder, removes that folder if the copy fails,
 * and opens the copy with the system viewer.
 */
#include "talvero_engine/voucher_files/voucher_copy_opener.h"

#include "core/logging.h"
#include "core/os_open_file.h"
#include "core/temp_directory.h"
#include "talvero_engine/vouchers/voucher_file_names.h"

#include <system_error>

namespace valnor {

std::filesystem::path open_voucher_copy(std::string_view name, const Copy_voucher_file& copy) {
  const std::filesystem::path folder = make_subdir();
  std::filesystem::path target;
  try {
    target = voucher_file_in_folder(folder, name);
    copy(target);
  } catch (const std::exception&) {
    std::error_code ignored;
    // The error_code overload keeps a cleanup failure from replacing the copy's own exception.
    std::filesystem::remove_all(folder, ignored);
    throw;
  }
  logging::log_debug() << "open_voucher_copy file '" << target.string() << "'";
  // A viewer that fails to start is only logged, and the path is still returned.
  if (!os_open_file(target)) logging::log_error() << "open_voucher_copy: kunne ikke vise '" << target.string() << "'";
  return target;
}

}  // namespace valnor
