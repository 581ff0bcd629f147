// The end of a bookkeeping year through the real program: the year closed through its
// command and dialogue, the next year's book opened with the opening entries and posted, and
// the closed book refusing changes; then a late entry posted in the closed book and carried to
// the next book through the file the program writes for it.

#include "e2e/journey_steps.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::allow_old_vouchers;
using testing::backup_recommended_title;
using testing::book_list_title;
using testing::choose_path;
using testing::Chooser_field;
using testing::create_book;
using testing::daybook_title;
using testing::first_quarter;
using testing::post_daybook;
using testing::Private_display;
using testing::Talvero_driver;
using testing::type_lines;
using testing::User_home;
using testing::wait_until;

const std::string closed_title = "Regnskabet er afsluttet";
const std::string settings_title = "Talvero - midlertidige indstillinger";
// Found late, after the year was closed.
const testing::Typed_line late_fee = {"11", "30/12 2025", "Bankgebyr december", "2250", "KFRI", "100,00", "", "5310"};

// Opens the book on the given row of the book list (the books by name) and answers the backup
// recommendation.
void open_from_book_list(Talvero_driver& talvero, int row) {
  const unsigned long book_list = talvero.window(book_list_title);
  std::vector<std::string> keys = {"D"};
  for (int step = 0; step < row; ++step) keys.push_back("Down");
  keys.push_back("Return");
  talvero.keys(book_list, keys);
  talvero.answer(backup_recommended_title, {"Return"});
}

// Switches on the allowance at this position of the temporary settings (the first box: 0).
void allow(Talvero_driver& talvero, unsigned long window, int position) {
  talvero.keys(window, {"alt+i", "m"});
  std::vector<std::string> keys(static_cast<std::size_t>(position), "Tab");
  keys.push_back("space");
  keys.push_back("alt+g");
  talvero.answer(settings_title, keys);
}

// The text of the first box with this title after the ones counted, once it is on screen;
// the caller answers it.
std::string next_message(Talvero_driver& talvero, const std::string& title, std::size_t shown_before) {
  talvero.window(title);
  wait_until([&] { return talvero.message_count(title) > shown_before; }, Talvero_driver::default_bound,
             "meddelelsen \"" + title + "\"");
  return talvero.last_message(title);
}

std::string result(const Book& book) {
  return book.get_balance(Account_or_invoice_number(book.get_result_account().number())).to_text(true);
}

// Every balance of a book's journal by account, an account without entries at zero.
std::map<std::int64_t, std::string> balances(const Book& book) {
  std::map<std::int64_t, std::string> found;
  for (const auto& [number, account] : book.chart_of_accounts().account_descriptions()) {
    if (!account.is_posting_account()) continue;
    const Money balance = book.get_balance(Account_or_invoice_number(number));
    found[number.value()] = (balance.is_valid() ? balance : Money(0)).to_text(true);
  }
  return found;
}

// What the next book's journal must hold once its opening entries are posted: each balance
// account as the closed book ends it, the operating accounts at zero, and the year's result
// added to the account the close carries it to.
std::map<std::int64_t, std::string> expected_opening(const Book& closed) {
  std::map<std::int64_t, std::string> expected;
  const std::int64_t carried = closed.get_carried_result_account().number().value();
  const Money result = closed.get_balance(Account_or_invoice_number(closed.get_result_account().number()));
  for (const auto& [number, account] : closed.chart_of_accounts().account_descriptions()) {
    if (!account.is_posting_account()) continue;
    Money balance(0);
    if (account.is_status_account()) {
      const Money closing = closed.get_balance(Account_or_invoice_number(number));
      if (closing.is_valid()) balance = closing;
    }
    if (number.value() == carried) balance += result;
    expected[number.value()] = balance.to_text(true);
  }
  return expected;
}

struct Books_on_disk {
  Talvero_user_files user_files;
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  Book closed;
  Book next;

  explicit Books_on_disk(const std::filesystem::path& data_folder)
      : user_files(data_folder),
        closed(&user_files, &backup_settings, &temporary_settings, std::string("Demo ApS")),
        next(&user_files, &backup_settings, &temporary_settings, std::string("Demo ApS 2026")) {}
};

TEST(Year_end_journey, the_closed_year_opens_the_next_with_its_balances_refuses_changes_and_passes_on_a_late_entry) {
  Private_display display;
  User_home home;
  std::filesystem::path closed_folder;
  std::filesystem::path next_folder;
  unsigned long window = 0;
  {
    Talvero_driver talvero(display, home);

    window = create_book(talvero, "Demo ApS", "1/1 2025", "31/12 2025");
    ASSERT_NE(window, 0u);
    closed_folder = home.book_folder("Demo ApS");
    allow_old_vouchers(talvero, window);
    type_lines(talvero, window, first_quarter);
    post_daybook(talvero, window, closed_folder, "Frokost med kunde");

    // "Funktioner" -> "Afslut regnskab": the question, then the dialogue, whose proposed name is
    // empty, as "Demo ApS" holds no year to raise.
    talvero.keys(talvero.window(daybook_title("Demo ApS")), {"alt+u", "a"});
    talvero.answer("Talvero", {"alt+t"});
    const std::string dialogue_title = "Talvero - Demo ApS - Afslut regnskab";
    const unsigned long dialogue = talvero.window(dialogue_title);
    ASSERT_NE(dialogue, 0u);
    talvero.type(dialogue, "Demo ApS 2026");
    talvero.screenshot(dialogue, "aarsafslutning_dialog");
    talvero.keys(dialogue, {"Return"});
    talvero.wait_until_gone(dialogue_title);
    talvero.window(closed_title);
    EXPECT_TRUE(talvero.last_message(closed_title)
                    .starts_with("Regnskabet \"Demo ApS\" er nu afsluttet\nog regnskabet \"Demo ApS 2026\" er "
                                 "oprettet for næste regnskabsperiode.\n"))
        << talvero.last_message(closed_title);
    talvero.answer(closed_title, {"Return"});

    // The next book opens from the book list with the opening entries waiting in its daybook;
    // they are posted on the period's first day, which the user allows for it.
    open_from_book_list(talvero, 1);
    window = talvero.window(daybook_title("Demo ApS 2026"));
    ASSERT_NE(window, 0u);
    next_folder = home.book_folder("Demo ApS 2026");
    EXPECT_NE(testing::read_file(next_folder / "kassekladde.csv").find("overført"), std::string::npos);
    talvero.screenshot(window, "aarsafslutning_primoposter");
    allow(talvero, window, 1);
    post_daybook(talvero, talvero.window(daybook_title("Demo ApS 2026")), next_folder, "overført");

    // The closed book, opened again, says so; its daybook takes no typed line and cannot be
    // posted, and its chart takes no new account.
    talvero.keys(talvero.window(daybook_title("Demo ApS 2026")), {"ctrl+o"});
    const std::size_t closed_notices = talvero.message_count(closed_title);
    open_from_book_list(talvero, 0);
    const std::string daybook_notice = next_message(talvero, closed_title, closed_notices);
    EXPECT_TRUE(daybook_notice.starts_with(
        "Dette regnskab er afsluttet.\nDu kan derfor ikke ændre i kassekladden\n"))
        << daybook_notice;
    talvero.answer(closed_title, {"Return"});
    window = talvero.window(daybook_title("Demo ApS"));
    ASSERT_NE(window, 0u);
    std::map<std::string, std::string> closed_files;
    for (const char* name : {"posteringer.csv", "kassekladde.csv", "kontoplan.csv", "stamdata.csv"})
      closed_files[name] = testing::read_file(closed_folder / name);
    type_lines(talvero, window, {late_fee});
    talvero.keys(window, {"F10"});
    talvero.screenshot(window, "aarsafslutning_afsluttet_kassekladde");
    talvero.keys(window, {"alt+3"});
    window = talvero.window("Talvero - Demo ApS - Kontoplan");
    const std::size_t chart_notices = talvero.message_count(closed_title);
    talvero.keys(window, {"alt+n"});
    const std::string chart_notice = next_message(talvero, closed_title, chart_notices);
    EXPECT_TRUE(chart_notice.starts_with(
        "Dette regnskab er afsluttet.\nDu kan derfor ikke ændre i kontoplanen.\n"))
        << chart_notice;
    talvero.answer(closed_title, {"Return"});
    for (const auto& [name, bytes] : closed_files) {
      SCOPED_TRACE(name);
      EXPECT_EQ(testing::read_file(closed_folder / name), bytes);
    }
    EXPECT_EQ(talvero.close_and_wait(window), 0) << talvero.errors();
  }

  {
    Books_on_disk books(home.data_folder());
    EXPECT_TRUE(books.closed.closed());
    EXPECT_FALSE(books.next.closed());
    EXPECT_EQ(books.next.start_date(), Simple_date(2026, 1, 1));
    EXPECT_EQ(books.next.end_date(), Simple_date(2026, 12, 31));
    // Posted: what is left is at most the fresh line the emptied daybook offers.
    EXPECT_TRUE(std::ranges::none_of(books.next.daybook(), &Daybook_entry::has_content));
    EXPECT_EQ(balances(books.next), expected_opening(books.closed));
    // The year's result is not nothing, so the carried figure above says something.
    EXPECT_EQ(result(books.closed), "310,00");
  }

  // Another day: a late bank fee goes into the closed book with the allowance, through the
  // file of post-close entries into the next book, whose balances follow.
  const testing::Temporary_folder transfers;
  const std::filesystem::path transfer_file = transfers / "efterposteringer Demo ApS.csv";
  Talvero_driver talvero(display, home);
  open_from_book_list(talvero, 0);
  talvero.answer(closed_title, {"Return"});
  window = talvero.window(daybook_title("Demo ApS"));
  ASSERT_NE(window, 0u);
  const std::size_t allowed_notices = talvero.message_count(closed_title);
  allow(talvero, window, 2);
  const std::string allowed_notice = next_message(talvero, closed_title, allowed_notices);
  EXPECT_TRUE(allowed_notice.starts_with(
      "Dette regnskab er afsluttet.\n\nDu kan bogføre poster i regnskabet"))
      << allowed_notice;
  talvero.answer(closed_title, {"Return"});
  window = talvero.window(daybook_title("Demo ApS"));
  // The notice is told once for each opening, and again only when its words change: the
  // settings saved once more tell nothing.
  const std::size_t told_before_settings = talvero.message_count(closed_title);
  allow_old_vouchers(talvero, window);
  window = talvero.window(daybook_title("Demo ApS"));
  EXPECT_EQ(talvero.message_count(closed_title), told_before_settings);
  type_lines(talvero, window, {late_fee});
  // Posted as any daybook; the reminder of the entries to carry over stands over the emptied
  // daybook, which then comes again without telling more.
  talvero.keys(window, {"F10"});
  talvero.answer(testing::warnings_title, {"alt+j"});
  talvero.answer("Talvero", {"alt+n"});
  talvero.answer("Efterposteringer skal overføres!", {"Return"});
  EXPECT_NE(testing::read_file(closed_folder / "posteringer.csv").find("Bankgebyr december"), std::string::npos);
  EXPECT_NE(testing::read_file(closed_folder / "efterposteringer.csv").find("Bankgebyr december"), std::string::npos);

  talvero.keys(talvero.window(daybook_title("Demo ApS")), {"alt+u", "e"});
  choose_path(talvero, "Vælg filnavn og placering for kladdeposter til overførsel", Chooser_field::proposed_name,
              transfer_file);
  wait_until([&] { return std::filesystem::exists(transfer_file); }, Talvero_driver::default_bound,
             "filen med efterposteringer");

  talvero.keys(talvero.window(daybook_title("Demo ApS")), {"ctrl+o"});
  open_from_book_list(talvero, 1);
  window = talvero.window(daybook_title("Demo ApS 2026"));
  ASSERT_NE(window, 0u);
  // The carried lines fall on the period's first day under voucher 1, which the opening
  // entries already have.
  allow(talvero, window, 0);
  allow(talvero, talvero.window(daybook_title("Demo ApS 2026")), 1);
  talvero.keys(talvero.window(daybook_title("Demo ApS 2026")), {"alt+u", "i"});
  talvero.answer("Talvero", {"alt+t"});
  choose_path(talvero, "Vælg fil med kladdeposter, der skal indlæses", Chooser_field::empty, transfer_file);
  window = talvero.window(daybook_title("Demo ApS 2026"));
  const auto imported = [&] {
    return testing::read_file(next_folder / "kassekladde.csv").find("Bankgebyr december") != std::string::npos;
  };
  wait_until(imported, Talvero_driver::default_bound, "de indlæste efterposteringer i kassekladden");
  talvero.screenshot(window, "aarsafslutning_efterposteringer");
  post_daybook(talvero, window, next_folder, "Bankgebyr december");
  window = talvero.window(daybook_title("Demo ApS 2026"));
  EXPECT_EQ(talvero.close_and_wait(window), 0) << talvero.errors();

  Books_on_disk books(home.data_folder());
  EXPECT_TRUE(books.closed.post_close_entries().empty());
  EXPECT_EQ(result(books.closed), "410,00");
  EXPECT_EQ(balances(books.next), expected_opening(books.closed));
}

}  // namespace
}  // namespace valnor
