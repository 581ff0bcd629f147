#include "core/md5_sum.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "core/message_builder.h"

namespace valnor {

namespace {

[[noreturn]] void already_finalized() {
  throw std::runtime_error("MD5Sum: already finalized");
}

std::string as_hex(const platform::Md5_digest::Bytes& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0f];
  }
  return text;
}

}  // namespace

MD5Sum::MD5Sum(const std::string& text) {
  update(text.data(), text.size());
  finalize();
}

void MD5Sum::update(const void* data, std::size_t count) {
  if (finalized_) already_finalized();
  digest_.update(data, count);
}

std::string MD5Sum::finalize() {
  if (finalized_) already_finalized();
  hex_ = as_hex(digest_.finish());
  finalized_ = true;
  return hex_;
}

std::string MD5Sum::hex_digest() const {
  if (!finalized_) throw std::runtime_error("MD5Sum: not finalized");
  return hex_;
}

std::string file_md5(const std::filesystem::path& path, std::string_view prefix,
                     const std::function<void(std::string_view block)>& each_block) {
  MD5Sum sum;
  sum.update(prefix.data(), prefix.size());
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) throw std::runtime_error(Message_builder() << "Kunne ikke åbne filen " << path.string());
  std::vector<char> block(32768);
  do {
    file.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::string_view read(block.data(), static_cast<std::size_t>(file.gcount()));
    sum.update(read.data(), read.size());
    if (each_block && !read.empty()) each_block(read);
  } while (file.good());
  // A read error (a folder, a failing disk) sets bad; the end of the file only sets eof and fail.
  if (file.bad())
    throw std::runtime_error(Message_builder() << "Fejl under læsning af filen \"" << path.string() << "\"");
  return sum.finalize();
}

}  // namespace valnor
