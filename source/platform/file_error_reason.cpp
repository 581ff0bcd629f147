#include "platform/file_error_reason.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>

namespace valnor::platform {

namespace {

// The words for a refused permission, for what was tried.
const char* refusal_for(File_operation operation) {
  switch (operation) {
    case File_operation::reading: return "Der er ikke adgang til at læse filen eller mappen.";
    case File_operation::listing: return "Der er ikke adgang til at se, hvad mappen indeholder.";
    case File_operation::writing: break;
  }
  return "Der er ikke adgang til at skrive her.";
}

// The words for an error number of the system; nothing for one that only a fault of the
// program itself causes (a bad descriptor, a bad address), which keeps its number.
const char* words_for(int error, File_operation operation) {
  switch (error) {
    case ENOSPC: return "Der er ikke mere plads på drevet.";
    case EDQUOT: return "Der er ikke mere plads til dine filer på drevet: din kvote er brugt op.";
    case EFBIG: return "Filen bliver større end drevet tillader.";
    case EOVERFLOW: return "Filen er for stor.";
    case EACCES:
    case EPERM: return refusal_for(operation);
    case EROFS: return "Drevet er skrivebeskyttet.";
    // A file opened to be read, or the folder a new one goes in: which of them is missing the
    // system does not say.
    case ENOENT: return "Filen eller mappen findes ikke.";
    case ENOTDIR: return "Mappen findes ikke.";
    case EISDIR:
      return operation == File_operation::writing ? "Der står en mappe med samme navn." : "Det er en mappe, ikke en fil.";
    case EEXIST: return "Der findes allerede en fil eller mappe med det navn.";
    case ENOTEMPTY: return "Mappen er ikke tom.";
    case ENAMETOOLONG: return "Navnet er for langt.";
    case EINVAL: return "Drevet afviste navnet eller handlingen.";
    case ELOOP: return "Stien går gennem en symbolsk henvisning, som ikke følges.";
    case EXDEV: return "Filen kan ikke flyttes til et andet drev.";
    case EMLINK: return "Mappen kan ikke rumme flere filer eller mapper.";
    case EIO: return "Drevet meldte en læse- eller skrivefejl.";
    case EUCLEAN: return "Filsystemet på drevet er beskadiget og skal repareres.";
    case EBUSY:
    case ETXTBSY: return "Filen eller mappen er i brug.";
    case EAGAIN: return "Filen er optaget lige nu.";
    case ENOLCK:
    case EDEADLK: return "Filen kunne ikke låses.";
    case EMFILE:
    case ENFILE: return "Der er åbnet for mange filer på én gang.";
    case ENOMEM:
    case ENOBUFS: return "Der er ikke hukommelse nok.";
    case EINTR:
    case ECANCELED: return "Handlingen blev afbrudt.";
    case ENOTSUP:
    case ENOSYS: return "Drevet understøtter ikke handlingen.";
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return "Drevet er ikke tilgængeligt.";
    case ESTALE: return "Filen findes ikke længere på netværksdrevet.";
    case ETIMEDOUT:
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case ECONNREFUSED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ENOLINK: return "Forbindelsen til netværksdrevet svigtede.";
    default: return nullptr;
  }
}

// What the standard library's file system was doing when it failed, as its message begins
// ("filesystem error: <call>: <reason> [<path>]"): listing a folder, looking at a file or
// folder without changing it, or else changing something.
File_operation operation_of(const std::filesystem::filesystem_error& failure) {
  std::string_view call = failure.what();
  if (constexpr std::string_view prefix = "filesystem error: "; call.starts_with(prefix))
    call.remove_prefix(prefix.size());
  if (call.starts_with("directory iterator") || call.starts_with("recursive directory iterator") ||
      call.starts_with("cannot increment directory iterator") ||
      call.starts_with("cannot increment recursive directory iterator"))
    return File_operation::listing;
  constexpr std::array<std::string_view, 11> looks = {
      "status:", "symlink_status:", "cannot get file size:", "cannot make canonical path:",
      "cannot make absolute path:", "cannot get file time:", "cannot check if file is empty:",
      "cannot check file equivalence:", "read_symlink:", "cannot get link count:", "cannot get free space:"};
  for (const std::string_view look : looks)
    if (call.starts_with(look)) return File_operation::reading;
  return File_operation::writing;
}

class File_kind_category : public std::error_category {
public:
  const char* name() const noexcept override { return "valnor.file_kind"; }
  std::string message(int) const override { return "not a regular file"; }
};

const File_kind_category file_kind_category;

}  // namespace

std::error_code not_a_regular_file() { return {1, file_kind_category}; }

std::string file_error_reason(const std::error_code& reason, File_operation operation) {
  if (!reason) return {};
  if (reason == not_a_regular_file()) return "Det er ikke en almindelig fil, men fx en navngiven kanal eller en enhed.";
  if (reason.category() != std::generic_category() && reason.category() != std::system_category())
    return "Ukendt fejl (kode " + std::to_string(reason.value()) + ").";
  if (const char* words = words_for(reason.value(), operation)) return words;
  return "Fejlkode " + std::to_string(reason.value()) + " fra styresystemet.";
}

std::string with_file_error_reason(std::string text, const std::error_code& reason, File_operation operation) {
  if (const std::string words = file_error_reason(reason, operation); !words.empty()) text += "\n" + words;
  return text;
}

std::string failure_text(const std::exception& failure) {
  if (const auto* file_system = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    const File_operation operation = operation_of(*file_system);
    if (file_system->path1().empty())
      return with_file_error_reason("Fejl i filsystemet", file_system->code(), operation);
    return with_file_error_reason("Fejl ved filen eller mappen \"" + file_system->path1().string() + "\"",
                                  file_system->code(), operation);
  }
  // Only the system's own errors: a stream's failure, say, tells more in its own words.
  if (const auto* system = dynamic_cast<const std::system_error*>(&failure);
      system != nullptr &&
      (system->code().category() == std::generic_category() || system->code().category() == std::system_category()))
    return file_error_reason(system->code());
  return failure.what();
}

}  // namespace valnor::platform
