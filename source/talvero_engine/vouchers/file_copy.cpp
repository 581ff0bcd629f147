/*
 * Copies a file in 64 KiB chunks from an input opened through links into a durable output that is
 * committed only at the end, turning read failures into Danish messages that name the source path
 * or, when given, the shown voucher name.
 */
#include "talvero_engine/vouchers/file_copy.h"

#include "core/message_builder.h"
#include "platform/durable_file.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace valnor {

namespace {

constexpr std::size_t chunk_bytes = 64 * 1024;

std::runtime_error read_error(const std::filesystem::path& source, const std::string& shown_name,
                              const std::system_error& error) {
  const std::string what = shown_name.empty() ? "Kunne ikke læse filen \"" + source.string() + "\""
                                              : "Kunne ikke læse bilagsfilen \"" + shown_name + "\"";
  return std::runtime_error(platform::with_file_error_reason(what, error.code(), platform::File_operation::reading));
}

}  // namespace

void copy_file_durably(const std::filesystem::path& source, const std::filesystem::path& target, bool overwrite,
                       const std::string& shown_name) {
  // Checked before the source is opened, so an existing target is refused even when the source
  // could not be read.
  if (!overwrite && std::filesystem::exists(std::filesystem::symlink_status(target)))
    throw std::runtime_error(Message_builder() << "Filen \"" << target.string() << "\" findes allerede");
  // A file the user chose may be reached through a link.
  std::optional<platform::Plain_input_file> input;
  try {
    input.emplace(source, platform::Plain_input_file::Link::followed);
  } catch (const std::system_error& error) {
    throw read_error(source, shown_name, error);
  }
  // The output is made only after the source has opened, so a source that cannot be opened stops
  // before any output exists.
  platform::Durable_file output(target);
  std::array<char, chunk_bytes> chunk;
  for (;;) {
    std::size_t count = 0;
    try {
      count = input->read(chunk);
    } catch (const std::system_error& error) {
      throw read_error(source, shown_name, error);
    }
    // A read of 0 bytes marks the end of the source.
    if (count == 0) break;
    output.write(std::string_view(chunk.data(), count));
  }
  // Reached only after the last chunk; an exception on the way leaves the output uncommitted.
  output.commit();
}

}  // namespace valnor
