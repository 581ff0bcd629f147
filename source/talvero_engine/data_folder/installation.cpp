#include "talvero_engine/data_folder/installation.h"

#include "core/environment.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/version_text.h"
#include "platform/file_error_reason.h"
#include "platform/folder_write_access.h"
#include "platform/owner_only_folder.h"
#include "talvero_engine/records/text_constants.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace valnor {

namespace {

// The one file every installation has; its folder is the installation folder.
constexpr std::string_view marker_file_name = "tredjepartslicenser.txt";

std::filesystem::path find_installation_folder(const std::filesystem::path& program_folder) {
  const std::filesystem::path beside = program_folder / "Resources";
  if (std::filesystem::exists(beside / marker_file_name)) return beside;
  const std::filesystem::path above = program_folder / ".." / "Resources";
  if (std::filesystem::exists(above / marker_file_name)) {
    logging::log_debug() << "Installation files in " << above.string();
    return above;
  }
  // Checked next, so the first missing entry there is what the user is told about.
  return beside;
}

std::string data_folder_text(const char* failure, const std::filesystem::path& folder, const std::string& reason) {
  return Message_builder() << failure << "\nMappenavn: \"" << folder.string() << "\"\nFejlbeskrivelse: " << reason;
}

// Every book, the list of books and the settings are written in the folder, and each is
// locked by a file made beside it: a folder that takes no file would fail at the first lock,
// which would tell the user nothing of the folder.
void create_user_data_folder(const std::filesystem::path& folder) {
  try {
    if (!std::filesystem::exists(folder)) {
      if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path());
      platform::create_owner_only_folder(folder);
    } else if (!std::filesystem::is_directory(folder)) {
      // Left for later, it would end the program when the data folder is opened.
      throw std::runtime_error("der findes en fil med det navn");
    }
  } catch (const std::exception& error) {
    // The folder is named already; what the user needs is the reason.
    const auto* refused = dynamic_cast<const std::filesystem::filesystem_error*>(&error);
    throw Installation::data_folder_error(data_folder_text("Talvero kunne ikke oprette mappe til regnskabsfiler", folder,
                                                           refused != nullptr
                                                               ? platform::file_error_reason(refused->code())
                                                               : std::string(error.what())));
  }
  if (const std::error_code reason = platform::folder_write_error(folder))
    throw Installation::data_folder_error(data_folder_text(
        "Talvero kan ikke skrive i mappen til regnskabsfiler", folder,
        platform::file_error_reason(reason) + "\n\nGiv adgang til at skrive i mappen, og start Talvero igen."));
}

}  // namespace

Installation::Installation(const std::string& program_path, const std::filesystem::path& user_data_folder)
    : user_data_folder_(user_data_folder) {
  try {
    const std::filesystem::path program_folder = std::filesystem::absolute(program_path).parent_path();
    logging::log_debug() << "Talvero installation directory is " << program_folder.string();
    const std::filesystem::path folder = find_installation_folder(program_folder);

    // In this order, so the same entry is named first on every run.
    help_folder_ = folder / "help";
    existing_folder_path(help_folder_);
    help_page_ = help_folder_ / "Talvero.html";
    existing_file_path(help_page_);
    chart_templates_folder_ = folder / "kontoplaner";
    existing_folder_path(chart_templates_folder_);
    vat_codes_file_ = folder / "momskoder.csv";
    existing_file_path(vat_codes_file_);
    conditions_file_ = folder / "betingelser.txt";
    existing_file_path(conditions_file_);
    licences_file_ = folder / marker_file_name;
    existing_file_path(licences_file_);
    version_history_file_ = folder / "versionshistorik.txt";
    existing_file_path(version_history_file_);
    invoice_templates_folder_ = folder / "fakturaskabelon";
    existing_folder_path(invoice_templates_folder_);
    check_invoice_templates(invoice_templates_folder_);
    erst_chart_file_ = folder / "ERST_kontoplan.csv";
    existing_file_path(erst_chart_file_);
  } catch (const std::exception& error) {
    throw std::runtime_error(Message_builder() << "Talvero er ikke korrekt installeret:\n"
                                               << platform::failure_text(error));
  }
  create_user_data_folder(user_data_folder_);
}

void check_invoice_templates(const std::filesystem::path& folder) {
  for (const std::string_view name : {invoice_top_text_file_name, invoice_address_file_name, invoice_issuer_file_name,
                                      invoice_transfer_payment_file_name, invoice_fi_payment_file_name,
                                      invoice_bottom_text_file_name})
    existing_file_path(folder / name);
}

std::filesystem::path checked_absolute_path(const std::filesystem::path& path, bool folder) {
  std::filesystem::path absolute = std::filesystem::absolute(path);
  if (folder ? std::filesystem::is_directory(absolute) : std::filesystem::is_regular_file(absolute)) return absolute;
  throw std::runtime_error(Message_builder() << (folder ? "Folderen '" : "Filen '") << absolute.string()
                                             << "' blev ikke fundet");
}

std::filesystem::path existing_file_path(const std::filesystem::path& path) {
  return checked_absolute_path(path, false);
}

std::filesystem::path existing_folder_path(const std::filesystem::path& path) {
  return checked_absolute_path(path, true);
}

std::filesystem::path standard_user_data_folder() {
  if (const std::string appdata = getenv_utf8("APPDATA"); !appdata.empty())
    return std::filesystem::path(appdata) / product_name;
  // The base directory convention ignores a relative XDG_DATA_HOME.
  if (const std::filesystem::path data_home = getenv_utf8("XDG_DATA_HOME"); data_home.is_absolute())
    return data_home / product_name;
  if (const std::string home = getenv_utf8("HOME"); !home.empty())
    return std::filesystem::path(home) / ".local" / "share" / product_name;
  throw std::runtime_error("Mappen til regnskabsfiler kan ikke findes: hverken APPDATA, XDG_DATA_HOME eller HOME er sat");
}

}  // namespace valnor
