/*
 * Defines the cancel exception and the check that throws it once the caller's flag is set.
 */
#include "talvero_engine/data_folder/user_cancel.h"

namespace valnor {

user_cancel::user_cancel() : std::runtime_error("afbrudt af bruger") {}

void throw_if_stopped(const std::atomic<bool>* stop_flag) {
  if (stop_flag != nullptr && stop_flag->load()) throw user_cancel();
}

}  // namespace valnor
