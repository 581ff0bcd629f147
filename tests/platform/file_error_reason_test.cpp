#include "platform/file_error_reason.h"

#include "support/closed_path.h"
#include "support/temporary_folder.h"
#include "support/without_file_privileges.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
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

// Root's and a user's refusal alike: what may not be done is what was tried.
TEST(file_error_reason_test, tells_a_refused_permission_for_what_was_tried) {
  struct Case {
    int error;
    File_operation operation;
    std::string text;
  };
  const Case cases[] = {
      {EACCES, File_operation::reading, "Der er ikke adgang til at læse filen eller mappen."},
      {EACCES, File_operation::writing, "Der er ikke adgang til at skrive her."},
      {EACCES, File_operation::listing, "Der er ikke adgang til at se, hvad mappen indeholder."},
      {EPERM, File_operation::reading, "Der er ikke adgang til at læse filen eller mappen."},
      {EPERM, File_operation::writing, "Der er ikke adgang til at skrive her."},
      {EPERM, File_operation::listing, "Der er ikke adgang til at se, hvad mappen indeholder."},
      // Any other reason is the same whatever was tried.
      {EIO, File_operation::reading, "Drevet meldte en læse- eller skrivefejl."},
      {ENOENT, File_operation::listing, "Filen eller mappen findes ikke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(file_error_reason({c.error, std::system_category()}, c.operation), c.text);
    EXPECT_EQ(with_file_error_reason("Filen \"a\" kunne ikke åbnes", {c.error, std::generic_category()}, c.operation),
              "Filen \"a\" kunne ikke åbnes\n" + c.text);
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

// The standard library says in its own words which call failed; the user reads the reason for
// that call: a folder that may not be listed, a file or folder that may not be looked at, a
// folder that may not be written in. Made as a user without rights meets them.
TEST(file_error_reason_test, tells_the_standard_librarys_refusals_for_the_call_that_was_refused) {
  namespace fs = std::filesystem;
  const testing::Temporary_folder folder;
  const fs::path closed = folder / "bilag";
  fs::create_directory(closed);
  testing::write_file(closed / "kvittering.pdf", "%PDF-1.4");
  const testing::Without_file_privileges user;
  if (!user.in_force()) GTEST_SKIP() << "file modes cannot be made to hold: " << user.why_not();
  const testing::Closed_path closed_to_all(closed);

  const std::string listing = "Der er ikke adgang til at se, hvad mappen indeholder.";
  const std::string reading = "Der er ikke adgang til at læse filen eller mappen.";
  const std::string writing = "Der er ikke adgang til at skrive her.";
  struct Case {
    const char* call;
    std::function<void()> action;
    fs::path named;
    std::string reason;
  };
  const Case cases[] = {
      {"directory_iterator", [&] { fs::directory_iterator listed(closed); }, closed, listing},
      {"recursive_directory_iterator", [&] { fs::recursive_directory_iterator listed(closed); }, closed, listing},
      {"status", [&] { (void)fs::status(closed / "kvittering.pdf"); }, closed / "kvittering.pdf", reading},
      {"exists", [&] { (void)fs::exists(closed / "kvittering.pdf"); }, closed / "kvittering.pdf", reading},
      {"file_size", [&] { (void)fs::file_size(closed / "kvittering.pdf"); }, closed / "kvittering.pdf", reading},
      {"canonical", [&] { (void)fs::canonical(closed / "kvittering.pdf"); }, closed / "kvittering.pdf", reading},
      {"create_directory", [&] { fs::create_directory(closed / "ny"); }, closed / "ny", writing},
      {"remove", [&] { fs::remove(closed / "kvittering.pdf"); }, closed / "kvittering.pdf", writing},
      {"rename", [&] { fs::rename(closed / "kvittering.pdf", folder / "flyttet.pdf"); }, closed / "kvittering.pdf",
       writing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    try {
      c.action();
      ADD_FAILURE() << "nothing thrown";
    } catch (const fs::filesystem_error& error) {
      EXPECT_EQ(failure_text(error), "Fejl ved filen eller mappen \"" + c.named.string() + "\"\n" + c.reason);
    }
  }
  // A walk that fails as it steps down into the closed folder names none; its reason is still
  // the one for listing.
  try {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path())) (void)entry;
    ADD_FAILURE() << "nothing thrown";
  } catch (const fs::filesystem_error& error) {
    EXPECT_EQ(failure_text(error), "Fejl i filsystemet\n" + listing);
  }
}

}  // namespace
}  // namespace valnor::platform
