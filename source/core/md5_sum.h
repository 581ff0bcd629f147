#pragma once
// MD5 digests as 32 lower-case hexadecimal digits, of texts and of whole files.

#include "platform/md5_digest.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace valnor {

// Bytes can be added in pieces of any size; the digest is the same for every split.
class MD5Sum {
public:
  MD5Sum() = default;
  // Digests the text at once; its digest is then available from hex_digest.
  explicit MD5Sum(const std::string& text);

  // Throws std::runtime_error "MD5Sum: already finalized" after finalize, changing nothing.
  void update(const void* data, std::size_t count);

  // Completes the digest and returns its text; a second call throws "MD5Sum: already finalized".
  std::string finalize();

  // The digest text; throws std::runtime_error "MD5Sum: not finalized" before finalize.
  std::string hex_digest() const;

private:
  platform::Md5_digest digest_;
  bool finalized_ = false;
  std::string hex_;
};

// The digest of prefix followed by every byte of the file, read in fixed blocks so a file
// is never held in memory whole; each_block, when given, sees every block as it is digested,
// so a caller can read the file in the same pass. Throws std::runtime_error "Kunne ikke åbne
// filen \"<path>\"" with the system's reason below it (a folder, a pipe or a device is refused
// there too), or "Fejl under læsning af filen \"<path>\"", and what each_block throws.
std::string file_md5(const std::filesystem::path& path, std::string_view prefix,
                     const std::function<void(std::string_view block)>& each_block = {});

}  // namespace valnor
