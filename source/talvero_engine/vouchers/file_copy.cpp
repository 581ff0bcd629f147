#include "talvero_engine/vouchers/file_copy.h"

#include "core/message_builder.h"
#include "platform/durable_file.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace valnor {

namespace {

constexpr std::size_t chunk_bytes = 64 * 1024;

std::runtime_error read_error(const std::filesystem::path& source) {
  return std::runtime_error(Message_builder() << "Kunne ikke læse filen \"" << source.string() << "\"");
}

}  // namespace

void copy_file_durably(const std::filesystem::path& source, const std::filesystem::path& target, bool overwrite) {
  if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(target)))
    throw std::runtime_error(Message_builder() << "Filen \"" << target.string() << "\" findes allerede");
  std::ifstream input(source, std::ios::binary);
  if (!input.is_open()) throw read_error(source);
  platform::Durable_file output(target);
  std::array<char, chunk_bytes> chunk;
  while (input) {
    input.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const std::streamsize count = input.gcount();
    if (count > 0) output.write(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
  }
  if (input.bad()) throw read_error(source);
  output.commit();
}

}  // namespace valnor
