#pragma once
// Tiny voucher files that carry only the first bytes by which their type is known, and a book
// folder with a voucher list for the tests of both voucher lists.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/transaction_or_invoice_number.h"
#include "support/fingerprinted_file.h"
#include "support/temporary_folder.h"

namespace valnor::testing {

inline const std::string pdf_bytes = "%PDF-1.4\n% bilag\n";
inline const std::string jpeg_bytes = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
inline const std::string png_bytes = std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
inline const std::string tiff_bytes = std::string("II*\x00\x08\x00\x00\x00\x00\x00", 10);
inline const std::string webp_bytes = std::string("RIFF\x24\x00\x00\x00WEBPVP8 \x18\x00\x00\x00\x00\x00\x00\x00", 24);
inline const std::string text_bytes = "Husleje marts\n";

inline Transaction_or_invoice_number number(const char* text) {
  return Transaction_or_invoice_number(std::string_view(text));
}

// A book folder with one voucher list, the voucher folder beside it and a folder "ind" of
// files to attach.
class Voucher_book_folder {
public:
  Temporary_folder root;

  Voucher_book_folder(std::string list_name, std::string folder_name, std::string list_header)
      : list_name_(std::move(list_name)), folder_name_(std::move(folder_name)), list_header_(std::move(list_header)) {
    std::filesystem::create_directory(root / "ind");
  }

  std::filesystem::path list() const { return root / list_name_; }
  std::filesystem::path folder() const { return root / folder_name_; }

  std::filesystem::path source(const std::string& name, const std::string& bytes) const {
    write_file(root / "ind" / name, bytes);
    return root / "ind" / name;
  }

  // A list as another program, or a hand, may have left it: its lines, its checksum and
  // the named files in the folder.
  void write_list(const std::string& lines, const std::vector<std::string>& files) const {
    std::filesystem::create_directories(folder());
    for (const std::string& name : files) write_file(folder() / name, pdf_bytes);
    write_fingerprinted_file(list(), list_header_ + lines);
  }

  std::set<std::string> names_in(const std::filesystem::path& folder) const {
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename());
    return names;
  }

private:
  std::string list_name_;
  std::string folder_name_;
  std::string list_header_;
};

}  // namespace valnor::testing
