#pragma once
// Files whose checksum matches, as the program would have left them, so that a reader is
// shown content it must refuse on its own merits and not because of the checksum.

#include <filesystem>
#include <string_view>

#include "core/fingerprint_protected_file.h"
#include "support/temporary_folder.h"

namespace valnor::testing {

// Puts the bytes into the file and writes its checksum beside it.
inline void write_fingerprinted_file(const std::filesystem::path& path, std::string_view bytes) {
  write_file(path, bytes);
  write_fingerprint(path);
}

}  // namespace valnor::testing
