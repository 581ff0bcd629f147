#pragma once
// A data folder of complete books to back up, a folder for the archives, the program's
// temporary folder, and archives read back.

#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/backup/command_report.h"
#include "talvero_engine/backup/tar_unpack.h"

#include <filesystem>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace valnor {

// A box that differs from the one expected is printed as the user would read it.
inline void PrintTo(const Command_report& report, std::ostream* out) {
  *out << (report.kind == Command_report::Kind::error ? "error" : "information") << " \"" << report.title << "\": \""
       << report.text << "\" (" << report.timeout_seconds << " s)";
}

}  // namespace valnor

namespace valnor::testing {

struct Backup_environment {
  Program_temporary_folder temporary;
  Book_environment books;
  Temporary_folder target;

  Talvero_user_files& user_files() { return books.user_files; }
  const std::filesystem::path& data() const { return books.data.path(); }

  // A complete book, closed again, with a voucher file in its journal's voucher folder;
  // gives its folder.
  std::filesystem::path add_book(const std::string& name) {
    books.new_book(name);
    const std::filesystem::path folder = books.user_files.get_book_folder(name);
    std::filesystem::create_directories(folder / "bilag");
    write_file(folder / "bilag" / "1-1-kvittering.pdf", "%PDF-1.4\n% " + name + "\n");
    return folder;
  }
};

// Unpacks the archive into a new folder inside the given one and gives that folder.
inline std::filesystem::path unpack_archive(const std::filesystem::path& archive, const std::filesystem::path& into) {
  const std::filesystem::path folder = into / ("ud-" + archive.filename().string());
  std::filesystem::create_directories(folder);
  tar::unpack(folder, archive);
  return folder;
}

// The files of a data or book folder without its master data, which a backup stamps.
inline std::map<std::string, std::string> without_master_data(std::map<std::string, std::string> contents) {
  std::erase_if(contents, [](const auto& file) {
    return std::filesystem::path(file.first).filename().string().starts_with("stamdata.csv");
  });
  return contents;
}

// A voucher file whose member name in an archive would pass the 99 bytes a member name holds.
inline void add_voucher_with_too_long_name(const std::filesystem::path& book_folder) {
  write_file(book_folder / "bilag" / (std::string(95, 'x') + ".pdf"), "%PDF-1.4\n");
}

// What a backup of a book made by Backup_environment::add_book meets when its user may not read
// the voucher folder, or the voucher file in it: the path closed and what the backup tells of it.
struct Unreadable_voucher {
  const char* description;
  std::filesystem::path closed;
  std::string told;
};

inline std::vector<Unreadable_voucher> unreadable_vouchers(const std::filesystem::path& book_folder) {
  const std::filesystem::path folder = book_folder / "bilag";
  const std::filesystem::path file = folder / "1-1-kvittering.pdf";
  return {
      {"the voucher folder", folder,
       "Fejl ved filen eller mappen \"" + folder.string() +
           "\"\nDer er ikke adgang til at se, hvad mappen indeholder."},
      {"a voucher file", file,
       "Kunne ikke åbne filen \"" + file.string() + "\"\nDer er ikke adgang til at læse filen eller mappen."},
  };
}

// The text with each mark, such as "<archive>", replaced by its path.
inline std::string with_paths(std::string text,
                              std::initializer_list<std::pair<std::string, std::filesystem::path>> marks) {
  for (const auto& [mark, path] : marks)
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), path.string());
  return text;
}

}  // namespace valnor::testing
