/*
 * Tests vouchers_lacking_in_folder and backup_done_report. A fixture lays out a book folder whose
 * two fingerprinted lists name posted and daybook vouchers, then puts on disk only some of them: a
 * plain file, a named pipe, a folder, or nothing at all. The check must name each listed voucher
 * that is not a plain file, in the form the user knows it, and a list that fails its consistency
 * check is told as one line of its own. The report test checks how lines are grouped per book,
 * that books lacking nothing are left out, and how a long list is cut.
 */
#include "talvero_engine/backup/backup_voucher_check.h"

#include "support/fingerprinted_file.h"
#include "support/temporary_folder.h"
#include "talvero_engine/records/book_file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Temporary_folder;
using testing::write_file;
using testing::write_fingerprinted_file;

// A book folder whose lists name posted and daybook vouchers; what stands on disk for each
// is made by the test.
struct Listed_book {
  // The voucher folders are made first so that the files, the pipe and the folder below have a
  // parent to go into.
  Listed_book() {
    fs::create_directories(vouchers_folder_path(folder.path()));
    fs::create_directories(daybook_vouchers_folder_path(folder.path()));
    // Voucher 12 gets a plain file, 13 gets nothing, 14 a named pipe and 15 a folder, so only 12
    // counts as present and 13 to 15 are expected as lacking.
    write_fingerprinted_file(vouchers_list_file_path(folder.path()),
                             "\"bilagsnummer\";\"filnavn\";\"check\"\r\n"
                             "\"12\";\"bilag 0012-1 husleje.pdf\";\r\n"
                             "\"13\";\"bilag 0013-1 væk.pdf\";\r\n"
                             "\"14\";\"bilag 0014-1 kanal.pdf\";\r\n"
                             "\"15\";\"bilag 0015-1 mappe.pdf\";\r\n");
    // Daybook voucher 3 gets its stored file below and 4 gets none, so 4 is expected as lacking
    // under its original name "regning.pdf", not "9f00aa11.pdf".
    write_fingerprinted_file(daybook_vouchers_list_file_path(folder.path()),
                             "\"bilagsnummer\";\"sekvens\";\"oprindeligt filnavn\";\"lagringsfilnavm\"\r\n"
                             "\"3\";\"1\";\"kvittering.pdf\";\"6d3a7e70.pdf\"\r\n"
                             "\"4\";\"1\";\"regning.pdf\";\"9f00aa11.pdf\"\r\n");
    write_file(vouchers_folder_path(folder.path()) / "bilag 0012-1 husleje.pdf", "%PDF-1.4");
    ::mkfifo((vouchers_folder_path(folder.path()) / "bilag 0014-1 kanal.pdf").c_str(), 0600);
    // A folder that bears the voucher's name is not a plain file, so voucher 15 must still be
    // named.
    fs::create_directory(vouchers_folder_path(folder.path()) / "bilag 0015-1 mappe.pdf");
    write_file(daybook_vouchers_folder_path(folder.path()) / "6d3a7e70.pdf", "%PDF-1.4");
  }

  // Every path the constructor writes is derived from this folder, and the tests reach the book
  // through it.
  Temporary_folder folder;
};

// Gone, a named pipe or a folder: none of them goes into an archive, and each is named as the
// user knows the voucher, the daybook's by its original name and not its stored one.
TEST(backup_voucher_check_test, names_each_listed_voucher_that_is_no_plain_file_in_the_folder) {
  const Listed_book book;
  // Posted vouchers come first in list order, then daybook ones; each line starts with "Bilag" or
  // "Kladdebilag" and the number from the list.
  EXPECT_EQ(vouchers_lacking_in_folder(book.folder.path()),
            (std::vector<std::string>{"Bilag 13: \"bilag 0013-1 væk.pdf\"", "Bilag 14: \"bilag 0014-1 kanal.pdf\"",
                                      "Bilag 15: \"bilag 0015-1 mappe.pdf\"", "Kladdebilag 4: \"regning.pdf\""}));
}

TEST(backup_voucher_check_test, a_book_without_voucher_lists_lacks_nothing) {
  // Neither list exists here, and that is not an error: nothing is reported lacking.
  const Temporary_folder folder;
  EXPECT_TRUE(vouchers_lacking_in_folder(folder.path()).empty());
}

// A list that cannot be read leaves unknown what it names: that is said, not passed over.
TEST(backup_voucher_check_test, a_list_that_cannot_be_read_is_told) {
  const Temporary_folder folder;
  // The list is written without its fingerprint, so its consistency check fails even though its
  // header is well formed.
  write_file(vouchers_list_file_path(folder.path()), "\"bilagsnummer\";\"filnavn\";\"check\"\r\n");
  const std::vector<std::string> lacking = vouchers_lacking_in_folder(folder.path());
  // A single line stands for the whole unreadable list; none of its vouchers is guessed at.
  ASSERT_EQ(lacking.size(), 1u);
  EXPECT_EQ(lacking[0], "Listen \"" + vouchers_list_file_path(folder.path()).string() +
                            "\" kunne ikke læses, så det vides ikke, hvilke bilag den nævner: "
                            "Konsistenscheck fejlede for filen \"" +
                            vouchers_list_file_path(folder.path()).string() + "\"");
}

TEST(backup_voucher_check_test, the_report_says_done_and_what_each_book_lacks) {
  // With one book that lacks nothing, the report is an information box titled "Talvero" carrying
  // the given text unchanged.
  EXPECT_EQ(backup_done_report("Sikkerhedskopiering er udført", {{"Butik", {}}}),
            (Command_report{Command_report::Kind::information, "Talvero", "Sikkerhedskopiering er udført", 0.0}));
  std::vector<std::string> many;
  // Seventeen lines for "Café": the report shows the first 15 and then "- og 2 bilag mere" for the
  // other 17 - 15 = 2.
  for (int i = 1; i <= 17; ++i) many.push_back("Bilag " + std::to_string(i) + ": \"b.pdf\"");
  const Command_report report = backup_done_report(
      "Systemsikkerhedskopiering er udført", {{"Anden", {}}, {"Butik", {"Kladdebilag 4: \"regning.pdf\""}}, {"Café", many}});
  // A single lacking voucher in any book turns the report into an error with its own title.
  EXPECT_EQ(report.kind, Command_report::Kind::error);
  EXPECT_EQ(report.title, "Sikkerhedskopien mangler bilagsfiler");
  std::string cafe;
  for (int i = 1; i <= 15; ++i) cafe += "\nBilag " + std::to_string(i) + ": \"b.pdf\"";
  EXPECT_EQ(report.text,
            "Systemsikkerhedskopiering er udført\n\nSikkerhedskopien mangler dog disse bilagsfiler, som regnskabet har "
            "registreret, men som ikke findes som almindelige filer i regnskabets mappe:\n\n"
            "Regnskabet \"Butik\":\nKladdebilag 4: \"regning.pdf\"\n\n"
            "Regnskabet \"Café\":" + cafe + "\n- og 2 bilag mere\n\n"
            "Læg filerne på plads igen, og tag derefter en ny sikkerhedskopi.");
}

}  // namespace
}  // namespace valnor
