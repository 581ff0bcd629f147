#include "platform/file_error_reason.h"

namespace valnor::platform {

std::string file_error_reason(const std::error_code& reason) {
  if (!reason) return {};
  if (reason.category() == std::generic_category() || reason.category() == std::system_category()) {
    switch (static_cast<std::errc>(reason.value())) {
      case std::errc::no_space_on_device: return "Der er ikke mere plads på drevet.";
      case std::errc::file_too_large: return "Filen bliver større end drevet tillader.";
      case std::errc::permission_denied:
      case std::errc::operation_not_permitted: return "Der er ikke adgang til at skrive her.";
      case std::errc::read_only_file_system: return "Drevet er skrivebeskyttet.";
      case std::errc::no_such_file_or_directory:
      case std::errc::not_a_directory: return "Mappen findes ikke.";
      case std::errc::is_a_directory: return "Der står en mappe med samme navn.";
      case std::errc::filename_too_long: return "Navnet er for langt.";
      case std::errc::io_error: return "Drevet meldte en læse- eller skrivefejl.";
      default: break;
    }
  }
  return "Fejlkode " + std::to_string(reason.value()) + " fra styresystemet.";
}

std::string with_file_error_reason(std::string text, const std::error_code& reason) {
  if (const std::string words = file_error_reason(reason); !words.empty()) text += "\n" + words;
  return text;
}

Durable_file::write_failed write_failure_with_reason(const Durable_file::write_failed& error) {
  return Durable_file::write_failed(with_file_error_reason(error.what(), error.reason()), error.reason());
}

}  // namespace valnor::platform
