#include "talvero_engine/backup/tar_archive.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/durable_change.h"
#include "platform/durable_file.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"
#include "talvero_engine/backup/tar_header.h"
#include "talvero_engine/data_folder/user_cancel.h"

namespace valnor::tar {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t copy_buffer_size = 256 * 1024;
constexpr std::size_t preamble_size = 128;

std::string quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

// "128\n", the text, "\n", the hint below, spaces, and "\n" as byte 128; the fixed parts take
// 55 bytes, which leaves 72 for the text.
std::string preamble(const std::string& header_text) {
  std::string text = "128\n" + header_text + "\nRemove first 128 bytes to get a standard tar file\n";
  if (text.size() > preamble_size - 1) throw std::runtime_error("noise too long");
  text.resize(preamble_size - 1, ' ');
  text += '\n';
  return text;
}

std::string_view bytes_of(const Block& block) {
  return std::string_view(block.data(), block.size());
}

// The archive is the file that could not be written, whichever member was being added: on a
// full medium the user must learn that the backup's target is full.
[[noreturn]] void archive_write_failed(const platform::Durable_file::write_failed& error) {
  throw std::runtime_error(error.what());
}

[[noreturn]] void file_changed(const fs::path& file) {
  throw std::runtime_error("Filen " + quoted(file) + " blev ændret, mens den blev kopieret til arkivet");
}

// Reads exactly bytes.size() bytes unless the file ends first; gives the count read.
std::size_t read_full(platform::Plain_input_file& input, std::span<char> bytes, const fs::path& file) {
  std::size_t total = 0;
  try {
    while (total < bytes.size()) {
      const std::size_t count = input.read(bytes.subspan(total));
      if (count == 0) break;
      total += count;
    }
  } catch (const std::system_error& error) {
    throw std::runtime_error(platform::with_file_error_reason("Fejl under læsning af filen " + quoted(file),
                                                              error.code(), platform::File_operation::reading));
  }
  return total;
}

// The header records the size of the file as it was opened, and exactly that many bytes
// follow it: a file that grows or shrinks meanwhile would otherwise shift every later
// member, so it is refused instead.
// The member is named after the file; its bytes come from the source, which is the file
// itself unless a stand-in replaces it.
void internal_add_file(const fs::path& file, const fs::path& source, const fs::path& base,
                       platform::Durable_file& output, std::vector<char>& buffer, const std::atomic<bool>* stop_flag) {
  std::unique_ptr<platform::Plain_input_file> input;
  try {
    input = std::make_unique<platform::Plain_input_file>(source);
  } catch (const std::system_error& error) {
    logging::log_error() << "internal_add_file: " << error.what();
    throw std::runtime_error(platform::with_file_error_reason("Kunne ikke åbne filen " + quoted(source), error.code(),
                                                              platform::File_operation::reading));
  }
  const std::uint64_t size = input->size();
  const Block header = ustar_file_header(file, base, false, size);
  try {
    output.write(bytes_of(header));
  } catch (const platform::Durable_file::write_failed& error) {
    archive_write_failed(error);
  }

  std::uint64_t remaining = size;
  const std::span<char> whole(buffer);
  do {
    throw_if_stopped(stop_flag);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, whole.size()));
    if (read_full(*input, whole.first(wanted), file) != wanted) file_changed(file);
    remaining -= wanted;
    std::size_t count = wanted;
    if (const std::size_t partial = count % block_size; partial != 0) {
      const std::size_t null_padding_size = block_size - partial;
      check_invariant(null_padding_size < block_size && count + null_padding_size <= whole.size(), "internal_add_file",
                      "0 <= null_padding_size && null_padding_size < 512");
      std::fill_n(whole.begin() + static_cast<std::ptrdiff_t>(count), null_padding_size, '\0');
      count += null_padding_size;
    }
    // Each chunk goes straight to the file, so a full disk is met at the chunk that fills it.
    try {
      output.write(std::string_view(whole.data(), count));
    } catch (const platform::Durable_file::write_failed& error) {
      archive_write_failed(error);
    }
  } while (remaining > 0);

  char extra = 0;
  if (read_full(*input, std::span<char>(&extra, 1), file) != 0) file_changed(file);
}

// Entries sorted by name, so the same folder always gives the same archive.
std::vector<fs::directory_entry> sorted_entries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename().native() < b.path().filename().native();
  });
  return entries;
}

enum class Entry_kind { file, folder, other };

// A link is never followed: it could lead out of the folder being saved, or round in a circle.
Entry_kind kind_of(const fs::directory_entry& entry) {
  const fs::file_status status = entry.symlink_status();
  if (fs::is_regular_file(status)) return Entry_kind::file;
  if (fs::is_directory(status)) return Entry_kind::folder;
  logging::log_info() << "tar: skipping " << entry.path().string() << ", neither a file nor a folder";
  return Entry_kind::other;
}

// An archive written into the folder it holds would take in its own unfinished copy, or an
// older backup with every run, and grow without end.
void refuse_archive_inside(const fs::path& archive_file, const fs::path& folder) {
  const fs::path relative = fs::weakly_canonical(fs::absolute(archive_file))
                                .lexically_relative(fs::weakly_canonical(fs::absolute(folder)));
  if (!relative.empty() && *relative.begin() != "..")
    throw std::runtime_error("Sikkerhedskopien " + quoted(archive_file) + " kan ikke gemmes i folderen " +
                             quoted(folder) + ", som den skal indeholde");
}

}  // namespace

archive::archive(fs::path archive_file, fs::path base_folder, const std::atomic<bool>* stop_flag,
                 const std::string& header_text)
    : archive_file_(std::move(archive_file)),
      base_folder_(std::move(base_folder)),
      stop_flag_(stop_flag),
      header_text_(header_text) {
  const std::string noise = header_text_.empty() ? std::string() : preamble(header_text_);
  // What an archive of the same kind, cut off by a crash, left beside its target goes the next
  // time the folder is written to; one still being written by a running copy stays.
  platform::discard_abandoned_temporary_files_like(archive_file_);
  try {
    output_ = std::make_unique<platform::Durable_file>(archive_file_, "sikkerhedskopien");
  } catch (const platform::Durable_file::write_failed& error) {
    logging::log_error() << "tar::archive: " << error.what() << ": " << error.reason().message();
    throw std::runtime_error(
        platform::with_file_error_reason("Kunne ikke oprette filen " + quoted(archive_file_), error.reason()));
  }
  throw_if_stopped(stop_flag_);
  try {
    if (!noise.empty()) output_->write(noise);
  } catch (const platform::Durable_file::write_failed& error) {
    archive_write_failed(error);
  }
  buffer_.resize(copy_buffer_size);
}

archive::~archive() {
  if (committed_ || !output_) return;
  call_ignoring_exceptions([&] {
    logging::log_debug() << "tar::archive closing uncommitted file";
    logging::log_debug() << "tar::archive deleting uncommitted file";
    output_.reset();
    logging::log_debug() << "tar::archive delete uncommitted file done";
  });
}

// A member that failed half-way has a header that promises more than follows, so an archive
// with such a member must never be committed.
void archive::add_file(const fs::path& file, const std::atomic<bool>* stop_flag) {
  try {
    add_member(file, stop_flag);
  } catch (...) {
    broken_ = true;
    throw;
  }
}

void archive::add_member(const fs::path& file, const std::atomic<bool>* stop_flag) {
  const auto stand_in = stand_ins_.find(file);
  internal_add_file(file, stand_in == stand_ins_.end() ? file : stand_in->second, base_folder_, *output_, buffer_,
                    stop_flag);
}

void archive::add_stand_in(const fs::path& file, const fs::path& source) { stand_ins_[file] = source; }

void archive::add_folder(const fs::path& folder, const std::atomic<bool>* stop_flag) {
  try {
    refuse_archive_inside(archive_file_, folder);
    add_folder_member(folder, stop_flag);
  } catch (...) {
    broken_ = true;
    throw;
  }
}

void archive::add_folder_member(const fs::path& folder, const std::atomic<bool>* stop_flag) {
  throw_if_stopped(stop_flag);
  if (!fs::is_directory(fs::symlink_status(folder)))
    throw std::runtime_error("Fejl under tilføjelse af folder " + quoted(folder) + " til arkiv");
  const Block header = ustar_file_header(folder, base_folder_, true, 0);
  try {
    output_->write(bytes_of(header));
  } catch (const platform::Durable_file::write_failed& error) {
    archive_write_failed(error);
  }
  for (const fs::directory_entry& entry : sorted_entries(folder)) {
    switch (kind_of(entry)) {
      case Entry_kind::file:
        add_member(entry.path(), stop_flag);
        break;
      case Entry_kind::folder:
        throw_if_stopped(stop_flag);
        add_folder_member(entry.path(), stop_flag);
        break;
      case Entry_kind::other:
        break;
    }
  }
}

void archive::commit() {
  if (committed_) return;
  const std::string failed = "Fejl under behandling af filen " + quoted(archive_file_);
  if (broken_) throw std::runtime_error(failed);
  try {
    logging::log_debug() << "tar::archive::commit write terminator";
    output_->write(bytes_of(Block{}));
    logging::log_debug() << "tar::archive::commit closing file";
    output_->commit();
  } catch (const platform::Durable_file::write_failed& error) {
    logging::log_error() << "tar::archive::commit: " << error.what() << ": " << error.reason().message();
    // Once renamed, the archive is in place whole, only its name may not have reached the
    // disk yet: the backup is made, and the user is not told otherwise.
    committed_ = output_->committed();
    if (!committed_) throw std::runtime_error(platform::with_file_error_reason(failed, error.reason()));
  }
  committed_ = true;
  logging::log_debug() << "tar::archive::commit completed";
}

void archive_folder(const fs::path& folder, const fs::path& archive_file, const std::atomic<bool>* stop_flag,
                    const std::string& header_text, const Stand_ins& stand_ins) {
  refuse_archive_inside(archive_file, folder);
  archive output(archive_file, folder, stop_flag, header_text);
  for (const auto& [file, source] : stand_ins) output.add_stand_in(file, source);
  for (const fs::directory_entry& entry : sorted_entries(folder)) {
    throw_if_stopped(stop_flag);
    switch (kind_of(entry)) {
      case Entry_kind::file:
        output.add_file(entry.path(), nullptr);
        break;
      case Entry_kind::folder:
        output.add_folder(entry.path(), nullptr);
        break;
      case Entry_kind::other:
        break;
    }
  }
  output.commit();
}

}  // namespace valnor::tar
