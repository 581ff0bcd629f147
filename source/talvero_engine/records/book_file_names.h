#pragma once
// The names of the data files and folders of a book folder, and the paths made from them.

#include <filesystem>
#include <string_view>

namespace valnor {

// Each data file has its fingerprint "<name>.checksum" beside it.
inline constexpr std::string_view company_information_file_name = "firma.csv";
inline constexpr std::string_view vat_codes_file_name = "momskoder.csv";
inline constexpr std::string_view chart_of_accounts_file_name = "kontoplan.csv";
inline constexpr std::string_view post_close_entries_file_name = "efterposteringer.csv";
inline constexpr std::string_view metadata_file_name = "stamdata.csv";
inline constexpr std::string_view daybook_vouchers_list_file_name = "kladdebilag.csv";
inline constexpr std::string_view products_file_name = "varer.csv";
inline constexpr std::string_view vouchers_list_file_name = "bilag.csv";
inline constexpr std::string_view vouchers_folder_name = "bilag";
inline constexpr std::string_view daybook_vouchers_folder_name = "kladdebilag";
inline constexpr std::string_view invoices_file_name = "fakturaer.csv";
inline constexpr std::string_view posted_daybook_entries_file_name = "bogførte_kladdeposter.csv";
inline constexpr std::string_view customers_file_name = "kunder.csv";
inline constexpr std::string_view journal_file_name = "posteringer.csv";
inline constexpr std::string_view daybook_file_name = "kassekladde.csv";
// Present only while a book of the oldest format, whose journal stored every amount with the
// opposite sign, is being brought up to date: it holds the MD5 digest of the journal file
// whose amounts already carry today's signs.
inline constexpr std::string_view journal_signs_marker_file_name = "posteringer.csv.fortegn";

// The record of a change of several files of the book folder, present only while the change
// is being put in place, or when a crash or an I/O error cut it off.
inline constexpr std::string_view book_change_record_name = ".regnskabsændring";

// The book folder joined with one of the names above. The backup code uses
// metadata_file_path on unpacked backups as well as on open books.
std::filesystem::path metadata_file_path(const std::filesystem::path& folder);
std::filesystem::path chart_of_accounts_file_path(const std::filesystem::path& folder);
std::filesystem::path vouchers_list_file_path(const std::filesystem::path& folder);
std::filesystem::path vouchers_folder_path(const std::filesystem::path& folder);
std::filesystem::path daybook_vouchers_list_file_path(const std::filesystem::path& folder);
std::filesystem::path daybook_vouchers_folder_path(const std::filesystem::path& folder);

}  // namespace valnor
