/*
 * Joins a book folder with the fixed file and folder names of its records, so every data path of a
 * book is built in one place. Nothing is checked or created on disk here.
 */
#include "talvero_engine/records/book_file_names.h"

namespace valnor {

std::filesystem::path metadata_file_path(const std::filesystem::path& folder) { return folder / metadata_file_name; }

std::filesystem::path chart_of_accounts_file_path(const std::filesystem::path& folder) {
  return folder / chart_of_accounts_file_name;
}

std::filesystem::path vouchers_list_file_path(const std::filesystem::path& folder) {
  return folder / vouchers_list_file_name;
}

std::filesystem::path vouchers_folder_path(const std::filesystem::path& folder) { return folder / vouchers_folder_name; }

std::filesystem::path daybook_vouchers_list_file_path(const std::filesystem::path& folder) {
  return folder / daybook_vouchers_list_file_name;
}

std::filesystem::path daybook_vouchers_folder_path(const std::filesystem::path& folder) {
  return folder / daybook_vouchers_folder_name;
}

}  // namespace valnor
