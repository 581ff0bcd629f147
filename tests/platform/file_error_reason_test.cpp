#include "platform/file_error_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ios>
#include <stdexcept>
#include <string>
#include <system_error>

namespace valnor::platform {
namespace {

TEST(file_error_reason_test, names_each_reason_of_the_file_calls_in_danish) {
  struct Case {
    std::error_code reason;
    std::string text;
  };
  const Case cases[] = {
      // What the file layer reports, from errno.
      {{ENOSPC, std::system_category()}, "Der er ikke mere plads på drevet."},
      {{EDQUOT, std::system_category()}, "Der er ikke mere plads til dine filer på drevet: din kvote er brugt op."},
      {{EFBIG, std::system_category()}, "Filen bliver større end drevet tillader."},
      {{EIO, std::system_category()}, "Drevet meldte en læse- eller skrivefejl."},
      {{EROFS, std::system_category()}, "Drevet er skrivebeskyttet."},
      {{EACCES, std::system_category()}, "Der er ikke adgang til at skrive her."},
      {{EPERM, std::system_category()}, "Der er ikke adgang til at skrive her."},
      {{ENAMETOOLONG, std::system_category()}, "Navnet er for langt."},
      {{ENOENT, std::system_category()}, "Filen eller mappen findes ikke."},
      {{ENOTDIR, std::system_category()}, "Mappen findes ikke."},
      {{EISDIR, std::system_category()}, "Der står en mappe med samme navn."},
      {{EEXIST, std::system_category()}, "Der findes allerede en fil eller mappe med det navn."},
      {{EXDEV, std::system_category()}, "Filen kan ikke flyttes til et andet drev."},
      {{EUCLEAN, std::system_category()}, "Filsystemet på drevet er beskadiget og skal repareres."},
      {{ESTALE, std::system_category()}, "Filen findes ikke længere på netværksdrevet."},
      {{ETIMEDOUT, std::system_category()}, "Forbindelsen til netværksdrevet svigtede."},
      {{EMFILE, std::system_category()}, "Der er åbnet for mange filer på én gang."},
      // The same reasons in the portable category, as std::filesystem reports them.
      {std::make_error_code(std::errc::no_space_on_device), "Der er ikke mere plads på drevet."},
      {std::make_error_code(std::errc::io_error), "Drevet meldte en læse- eller skrivefejl."},
      // A number that only a fault of the program gives still tells which it was.
      {{EBADF, std::system_category()}, "Fejlkode " + std::to_string(EBADF) + " fra styresystemet."},
      {{4711, std::system_category()}, "Fejlkode 4711 fra styresystemet."},
      // A code that is no error number is not taken for one.
      {std::make_error_code(std::io_errc::stream), "Ukendt fejl (kode 1)."},
      // A failure the program found itself has no reason from the system.
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason.message());
    EXPECT_EQ(file_error_reason(c.reason), c.text);
  }
}

// Whatever number the system gives, the user reads a Danish sentence, never its English text.
TEST(file_error_reason_test, never_gives_the_systems_english_text) {
  for (int error = 1; error < 134; ++error) {
    SCOPED_TRACE(error);
    const std::string reason = file_error_reason({error, std::system_category()});
    EXPECT_TRUE(reason.ends_with(".")) << reason;
    EXPECT_EQ(reason.find(std::strerror(error)), std::string::npos) << reason;
  }
}

TEST(file_error_reason_test, puts_the_reason_under_the_text_when_there_is_one) {
  EXPECT_EQ(with_file_error_reason("Filen \"a\" kunne ikke oprettes", {ENOSPC, std::system_category()}),
            "Filen \"a\" kunne ikke oprettes\nDer er ikke mere plads på drevet.");
  EXPECT_EQ(with_file_error_reason("Filen \"a\" kunne ikke oprettes", {}), "Filen \"a\" kunne ikke oprettes");
}

// The standard library's own failures reach the user in Danish; the program's own are Danish
// already and keep their words.
TEST(file_error_reason_test, tells_the_standard_librarys_failures_in_danish) {
  const std::error_code full(ENOSPC, std::generic_category());
  EXPECT_EQ(failure_text(std::filesystem::filesystem_error("create_directory", "/data/ny", full)),
            "Fejl ved filen eller mappen \"/data/ny\"\nDer er ikke mere plads på drevet.");
  EXPECT_EQ(failure_text(std::filesystem::filesystem_error("space", full)),
            "Fejl i filsystemet\nDer er ikke mere plads på drevet.");
  EXPECT_EQ(failure_text(std::system_error(EIO, std::system_category(), "/data/bog.talbak")),
            "Drevet meldte en læse- eller skrivefejl.");
  EXPECT_EQ(failure_text(std::ios_base::failure("læsefejl i strømmen")).rfind("læsefejl i strømmen", 0), 0u);
  EXPECT_EQ(failure_text(std::runtime_error("Regnskabet er afsluttet")), "Regnskabet er afsluttet");

  // As a real call throws it.
  try {
    std::filesystem::create_directory("/findes-ikke/ny");
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::filesystem::filesystem_error& error) {
    EXPECT_EQ(failure_text(error), "Fejl ved filen eller mappen \"/findes-ikke/ny\"\nFilen eller mappen findes ikke.");
  }
}

}  // namespace
}  // namespace valnor::platform
