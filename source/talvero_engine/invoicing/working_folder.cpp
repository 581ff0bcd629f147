/*
 * Removes the owned folder and everything in it when the object is destroyed, logging a failure
 * instead of throwing.
 */
#include "talvero_engine/invoicing/working_folder.h"

#include <system_error>

#include "core/logging.h"

namespace valnor {

Working_folder::~Working_folder() {
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
  if (error) logging::log_error() << "Working_folder: could not remove " << folder_.string() << ": " << error.message();
}

}  // namespace valnor
