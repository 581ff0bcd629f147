#include "talvero_engine/backup/tar_unpack.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"
#include "platform/confined_folder.h"
#include "platform/durable_change.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"
#include "talvero_engine/backup/tar_header.h"

namespace valnor::tar {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t copy_buffer_size = 32 * 1024;
constexpr std::size_t search_window = 2048;
constexpr std::size_t preamble_size = 128;

std::string quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

// Names and signatures come from a file that may be damaged or hostile; what is shown of them
// is valid UTF-8 without control characters.
std::string shown(std::string_view text) {
  return sanitize_line(sanitize_utf8(text), 200);
}

[[noreturn]] void fail(const std::string& text) {
  throw std::runtime_error(text);
}

// The archive would not open: why, as the system tells it to a reader of the file.
[[noreturn]] void unreadable(const fs::path& archive_file, const std::error_code& reason) {
  fail(platform::with_file_error_reason("Filen " + quoted(archive_file) + " kan ikke læses", reason,
                                        platform::File_operation::reading));
}

// The file or folder of a member that could not be made or written, named, with the reason.
[[noreturn]] void refused(const std::string& what, const fs::path& path, const std::system_error& error) {
  logging::log_error() << "extract file: " << error.what();
  throw platform::File_system_error(platform::with_file_error_reason(what + " " + quoted(path), error.code()), path,
                                    error.code());
}

// Whether the reason a member's file or folder could not be made lies in the archive itself:
// its place is taken, or the folder it belongs in is missing or no folder, as the members before
// it left them in the fresh destination; or its name is one no file may have.
bool lies_in_the_archive(const std::error_code& reason) {
  switch (reason.value()) {
    case ENOENT:
    case ENOTDIR:
    case EEXIST:
    case EISDIR:
    case ELOOP:
    case EINVAL:
    case ENAMETOOLONG: return true;
    default: return false;
  }
}

bool all_zero(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte == '\0'; });
}

// The member's path below the destination as plain names. The archive decides nothing
// outside the destination: an absolute name or a ".." part is refused outright, since
// without it no name can climb out ("." and empty parts mean nothing and are dropped).
// "\" separates like "/", as archives written on Windows use it.
std::vector<std::string> safe_components(const std::string& name, std::string_view name_as_read) {
  if (name.front() == '/') fail("Ugyldigt filnavn i arkivet: \"" + shown(name_as_read) + "\"");
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part == "..") fail("Ugyldigt filnavn i arkivet: \"" + shown(name_as_read) + "\"");
    if (!part.empty() && part != ".") components.push_back(part);
    start = end + 1;
  }
  return components;
}

fs::path joined(const fs::path& destination, const std::vector<std::string>& components) {
  fs::path path = destination;
  for (const std::string& part : components) path /= fs::path(part);
  return path;
}

// Bytes left from the stream's position to its end; nothing when the stream cannot tell.
std::optional<std::uint64_t> bytes_left(std::istream& archive) {
  const std::istream::pos_type here = archive.tellg();
  if (here < 0 || !archive.seekg(0, std::ios::end)) {
    archive.clear();
    return std::nullopt;
  }
  const std::istream::pos_type end = archive.tellg();
  archive.seekg(here);
  if (end < here || !archive) return std::nullopt;
  return static_cast<std::uint64_t>(end - here);
}

void copy_data(std::istream& archive, platform::Plain_output_file& output, std::uint64_t size, const fs::path& path) {
  std::vector<char> buffer(copy_buffer_size);
  for (std::uint64_t remaining = size; remaining > 0;) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, buffer.size()));
    archive.read(buffer.data(), static_cast<std::streamsize>(wanted));
    if (static_cast<std::size_t>(archive.gcount()) != wanted) fail("Fil for kort");
    try {
      output.write(std::string_view(buffer.data(), wanted));
    } catch (const std::system_error& error) {
      refused("Fejl ved skrivning af filen", path, error);
    }
    remaining -= wanted;
  }
  try {
    output.close();
  } catch (const std::system_error& error) {
    refused("Fejl ved skrivning af filen", path, error);
  }
}

// Some writers put a whole zero block after data that already ended on a block boundary. It
// is skipped when a further block follows it; a zero block with nothing after it is the end.
void skip_superfluous_padding(std::istream& archive) {
  const std::istream::pos_type position = archive.tellg();
  logging::log_debug() << "tar extract file rollback position " << position;
  std::array<char, 2 * block_size> next{};
  archive.read(next.data(), static_cast<std::streamsize>(next.size()));
  const auto count = static_cast<std::size_t>(archive.gcount());
  archive.clear();
  archive.seekg(position);
  if (archive.tellg() != position) {
    logging::log_error() << "rollback failed!, expected position " << position << ", position is " << archive.tellg();
    fail("Intern fejl: rollback fejlede");
  }
  logging::log_debug() << "rollback performed, position is now " << position;
  if (count == next.size() && all_zero(std::string_view(next.data(), block_size))) {
    logging::log_info() << "Skipping incorrect padding size " << block_size;
    archive.seekg(static_cast<std::streamoff>(block_size), std::ios::cur);
  } else {
    logging::log_info() << "Did not find incorrect padding";
  }
}

}  // namespace

void find_tar_start(std::istream& archive) {
  archive.clear();
  archive.seekg(0);
  std::array<char, search_window> head{};
  archive.read(head.data(), static_cast<std::streamsize>(head.size()));
  const std::string_view seen(head.data(), static_cast<std::size_t>(archive.gcount()));
  std::size_t offset = 0;
  if (seen.size() >= magic_field.offset + 5) {
    if (const std::size_t found = seen.find("ustar", magic_field.offset); found != std::string_view::npos)
      offset = found - magic_field.offset;
    // An archive with a preamble and no member at all has no signature to find, yet its
    // preamble tells its own length.
    else if (seen.substr(0, 4) == "128\n" && seen[preamble_size - 1] == '\n')
      offset = preamble_size;
  }
  archive.clear();
  archive.seekg(static_cast<std::streamoff>(offset));
}

bool extract_file(std::istream& archive, const fs::path& destination) {
  const std::istream::pos_type position = archive.tellg();
  logging::log_debug() << "tar extract file, position " << position;
  Block header{};
  archive.read(header.data(), static_cast<std::streamsize>(header.size()));
  if (const auto count = archive.gcount(); count != static_cast<std::streamsize>(header.size())) {
    if (archive.bad()) fail("Læsefejl");
    logging::log_error() << "tar extract file: expected to read tar header at position " << position
                         << ", but read only " << count << " bytes";
    fail("Formatfejl");
  }

  if (all_zero(std::string_view(header.data(), header.size()))) {
    logging::log_debug() << "extract file: appears to be end of archive";
    char extra = 0;
    archive.read(&extra, 1);
    if (archive.gcount() != 0)
      fail(Message_builder() << "Formatfejl: data efter slutmarkør, position "
                             << static_cast<std::streamoff>(position) + static_cast<std::streamoff>(block_size));
    return false;
  }

  logging::log_debug() << "extract file: check ustar signature";
  const std::string_view magic = field_text(header, magic_field);
  if (magic != "ustar" && magic != "ustar ")
    fail("Ikke korrekt arkivformat, uventet ustar signatur\"" + shown(magic) + "\"");

  logging::log_debug() << "extract file: verify checksum";
  if (!checksum_ok(header)) fail("Checksumfejl");

  logging::log_debug() << "extract file: extract file name";
  const std::string_view prefix = field_text(header, prefix_field);
  const std::string_view tail = field_text(header, name_field);
  logging::log_debug() << "extract file: file name ex tail \"" << shown(prefix) << "\"";
  logging::log_debug() << "extract file: tail \"" << shown(tail) << "\"";
  const std::string name_as_read = prefix.empty() ? std::string(tail) : std::string(prefix) + "/" + std::string(tail);
  logging::log_debug() << "extract file: resulting file name \"" << shown(name_as_read) << "\"";
  std::string name = name_as_read;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty()) fail("Tomt filnavn");

  // Links, devices, FIFOs and the extension headers of other tar dialects are refused: this
  // system writes plain files and folders only, and a link is the classic way out of the
  // destination.
  const char type = header[typeflag_field.offset];
  if (type != file_type && type != folder_type && type != '\0')
    fail("Arkivet indeholder \"" + shown(name_as_read) + "\", som hverken er en fil eller en folder");
  const bool is_folder = type == folder_type || name.back() == '/';
  const std::vector<std::string> components = safe_components(name, name_as_read);
  const fs::path path = joined(destination, components);
  logging::log_debug() << "file name normalized to \"" << shown(path.string()) << "\"";

  logging::log_debug() << "extract file: get size";
  const std::optional<std::uint64_t> size = stored_size(header);
  if (!size) fail("Ugyldig størrelse for \"" + shown(name_as_read) + "\" i arkivet");
  logging::log_debug() << "extract file: size is " << *size;

  const platform::Confined_folder folder = [&] {
    try {
      return platform::Confined_folder(destination);
    } catch (const std::system_error& error) {
      refused("Kunne ikke åbne mappen", destination, error);
    }
  }();
  if (is_folder) {
    if (*size != 0) fail(Message_builder() << "unexpected file size for directory: " << *size);
    // "./" stands for the destination itself.
    if (components.empty()) return true;
    logging::log_debug() << "extract file: creating directory";
    try {
      folder.make_folder(components);
    } catch (const std::system_error& error) {
      refused("Kunne ikke oprette folderen", path, error);
    }
    logging::log_debug() << "extract file: done creating directory";
    logging::log_debug() << "extract file done";
    return true;
  }

  if (components.empty()) fail("Ugyldigt filnavn i arkivet: \"" + shown(name_as_read) + "\"");
  // A header may promise more data than the archive holds; nothing is created for it.
  if (const auto left = bytes_left(archive); left && *left < *size) fail("Fil for kort");
  logging::log_debug() << "extract file: creating file";
  std::optional<platform::Plain_output_file> output;
  try {
    output.emplace(folder.create_file(components));
  } catch (const std::system_error& error) {
    refused("Kunne ikke oprette filen", path, error);
  }
  logging::log_debug() << "extract file: \"" << path.string() << "\" created; now extracting";
  copy_data(archive, *output, *size, path);

  if (*size != 0) {
    const std::uint64_t padding_size = (block_size - *size % block_size) % block_size;
    check_invariant(padding_size < block_size, "extract_file", "0 <= padding_size && padding_size < 512");
    logging::log_debug() << "extract file: skip padding " << padding_size << " bytes";
    if (padding_size != 0) {
      std::array<char, block_size> padding{};
      archive.read(padding.data(), static_cast<std::streamsize>(padding_size));
      if (archive.gcount() != static_cast<std::streamsize>(padding_size)) fail("Fil for kort - ukomplet padding");
    } else {
      skip_superfluous_padding(archive);
    }
  }
  logging::log_debug() << "extract file done";
  return true;
}

void unpack(const fs::path& destination, const fs::path& archive_file) {
  logging::log_debug() << "tar::unpack archive " << archive_file.string();
  std::ifstream archive;
  try {
    // A named pipe chosen as the backup is refused at once, never waited on.
    archive = platform::open_plain_input_stream(archive_file, platform::Plain_input_file::Link::followed);
  } catch (const std::system_error& error) {
    unreadable(archive_file, error.code());
  }
  try {
    find_tar_start(archive);
    while (extract_file(archive, destination)) {
    }
  } catch (const std::exception& error) {
    logging::log_error() << "tar::unpack, file " << quoted(archive_file) << ": " << error.what();
    // A full or failing disk is no fault of the archive.
    const auto* refusal = dynamic_cast<const platform::File_system_error*>(&error);
    if (refusal != nullptr && !lies_in_the_archive(refusal->code()))
      fail(platform::with_file_error_reason("Sikkerhedskopien " + quoted(archive_file) +
                                                " kunne ikke pakkes ud, da der ikke kunne skrives i mappen " +
                                                quoted(destination) + ".",
                                            refusal->code()));
    fail("Fejl under behandling af filen " + quoted(archive_file) + ": " + platform::failure_text(error));
  }
  logging::log_debug() << "tar::unpack done, archive " << archive_file.string();
}

}  // namespace valnor::tar
