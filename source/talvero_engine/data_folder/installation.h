#pragma once
// The installation's read-only resource files, found beside the program and checked at start,
// and the folder that holds the user's books.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace valnor {

// Built once during start-up and borrowed by everything that reads a resource file.
class Installation {
public:
  // The user's data folder cannot be made, or no file can be made in it: no book can be kept
  // until the user mends it, which the text says how.
  class data_folder_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };

  // The resources are looked for in "Resources" beside the program file, then in "Resources"
  // beside the program's folder; the program path is the program's own file
  // (platform::program_path), not argv[0]. Every resource is checked, and the first one missing is named in "Talvero er ikke korrekt
  // installeret:\n...". Then the data folder is made when missing, its parents too, open to its
  // owner only; a failure there throws data_folder_error "Talvero kunne ikke oprette mappe til
  // regnskabsfiler...", and a folder in which no file can be made "Talvero kan ikke skrive i
  // mappen til regnskabsfiler...".
  Installation(const std::string& program_path, const std::filesystem::path& user_data_folder);
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  std::filesystem::path help_folder() const { return help_folder_; }
  std::filesystem::path help_page() const { return help_page_; }
  std::filesystem::path chart_templates_folder() const { return chart_templates_folder_; }
  std::filesystem::path vat_codes_file() const { return vat_codes_file_; }
  std::filesystem::path user_data_folder() const { return user_data_folder_; }
  std::filesystem::path conditions_file() const { return conditions_file_; }
  std::filesystem::path licences_file() const { return licences_file_; }
  std::filesystem::path version_history_file() const { return version_history_file_; }
  std::filesystem::path invoice_templates_folder() const { return invoice_templates_folder_; }
  std::filesystem::path erst_chart_file() const { return erst_chart_file_; }

private:
  std::filesystem::path help_folder_;
  std::filesystem::path help_page_;
  std::filesystem::path chart_templates_folder_;
  std::filesystem::path vat_codes_file_;
  std::filesystem::path user_data_folder_;
  std::filesystem::path conditions_file_;
  std::filesystem::path licences_file_;
  std::filesystem::path version_history_file_;
  std::filesystem::path invoice_templates_folder_;
  std::filesystem::path erst_chart_file_;
};

// Checks the six texts of an invoice document in the folder; the first one missing throws
// "Filen '<absolute path>' blev ikke fundet".
void check_invoice_templates(const std::filesystem::path& folder);

// The absolute form of the path when it names an existing regular file (a folder), else
// std::runtime_error "Filen '<absolute path>' blev ikke fundet" ("Folderen '...' blev ikke
// fundet"). A path that cannot be made absolute throws std::filesystem::filesystem_error.
std::filesystem::path checked_absolute_path(const std::filesystem::path& path, bool folder);
std::filesystem::path existing_file_path(const std::filesystem::path& path);
std::filesystem::path existing_folder_path(const std::filesystem::path& path);

// Where the user's books live: "Talvero" in $APPDATA when set (the tests set it), else in
// $XDG_DATA_HOME when that is an absolute path, else in $HOME/.local/share. Nothing is made
// here. Throws std::runtime_error when none of them is set.
std::filesystem::path standard_user_data_folder();

}  // namespace valnor
