#pragma once
// The throw-away data folder in which the daybook and book checks make a real book on disk.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/book/temporary_settings.h"

namespace valnor {

// A book keeps pointers to the user files and to both settings records, so the folder stays
// where it was made for as long as any of its books lives.
class Self_check_book_folder {
public:
  // A data folder named by a new UUID inside the temporary folder, made by an Installation
  // built from the program path exactly as start-up builds the real one, so that a missing
  // resource fails here as it would there. Nothing is removed afterwards: the folder goes
  // with the temporary folder.
  Self_check_book_folder(std::string_view program_path, const std::filesystem::path& temporary_folder);
  Self_check_book_folder(const Self_check_book_folder&) = delete;
  Self_check_book_folder& operator=(const Self_check_book_folder&) = delete;

  // "verdensfirmaet 2024", from 13 December 2023 to 1 April 2025, with the chart of the
  // checks (the extra income accounts, chart rows each ending in a line feed, placed after
  // 1001), the four VAT codes of the checks, no daybook, customers, products or invoices and
  // debtor accounting off.
  Book new_book(const std::string& extra_income_accounts);
  // The book of that name as it was last written.
  Book open_book(const std::string& name);

  // Switches the listed allowances on and all others off; the books see it at once.
  void allow_only(std::initializer_list<std::size_t> positions);

private:
  Installation installation_;
  Talvero_user_files user_files_;
  Backup_settings backup_settings_;
  Temporary_settings temporary_settings_;
};

}  // namespace valnor
