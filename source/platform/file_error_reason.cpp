#include "platform/file_error_reason.h"

#include <cerrno>
#include <filesystem>

namespace valnor::platform {

namespace {

// The words for an error number of the system; nothing for one that only a fault of the
// program itself causes (a bad descriptor, a bad address), which keeps its number.
const char* words_for(int error) {
  switch (error) {
    case ENOSPC: return "Der er ikke mere plads på drevet.";
    case EDQUOT: return "Der er ikke mere plads til dine filer på drevet: din kvote er brugt op.";
    case EFBIG: return "Filen bliver større end drevet tillader.";
    case EOVERFLOW: return "Filen er for stor.";
    case EACCES:
    case EPERM: return "Der er ikke adgang til at skrive her.";
    case EROFS: return "Drevet er skrivebeskyttet.";
    // A file opened to be read, or the folder a new one goes in: which of them is missing the
    // system does not say.
    case ENOENT: return "Filen eller mappen findes ikke.";
    case ENOTDIR: return "Mappen findes ikke.";
    case EISDIR: return "Der står en mappe med samme navn.";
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

}  // namespace

std::string file_error_reason(const std::error_code& reason) {
  if (!reason) return {};
  if (reason.category() != std::generic_category() && reason.category() != std::system_category())
    return "Ukendt fejl (kode " + std::to_string(reason.value()) + ").";
  if (const char* words = words_for(reason.value())) return words;
  return "Fejlkode " + std::to_string(reason.value()) + " fra styresystemet.";
}

std::string with_file_error_reason(std::string text, const std::error_code& reason) {
  if (const std::string words = file_error_reason(reason); !words.empty()) text += "\n" + words;
  return text;
}

std::string failure_text(const std::exception& failure) {
  if (const auto* file_system = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
    if (file_system->path1().empty()) return with_file_error_reason("Fejl i filsystemet", file_system->code());
    return with_file_error_reason("Fejl ved filen eller mappen \"" + file_system->path1().string() + "\"",
                                  file_system->code());
  }
  // Only the system's own errors: a stream's failure, say, tells more in its own words.
  if (const auto* system = dynamic_cast<const std::system_error*>(&failure);
      system != nullptr &&
      (system->code().category() == std::generic_category() || system->code().category() == std::system_category()))
    return file_error_reason(system->code());
  return failure.what();
}

}  // namespace valnor::platform
