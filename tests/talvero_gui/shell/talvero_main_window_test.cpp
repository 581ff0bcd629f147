/*
 * Tests of the main window, driven through the fixture's helpers (window(), open_new_book,
 * create_book, install_view, press_key and others). Each test checks the view showing, the window
 * label, the active menu items, the keyboard focus or the message boxes shown. A menu pulled down
 * with Alt and a letter runs while press_key is still in progress, so a test that must act inside
 * that menu first registers an FLTK timeout, then presses the key, and closes the menu from the
 * timeout with Escape so that press_key can return. items_without_book is the shared expectation
 * for the menu whenever no book is open.
 */
#include "talvero_gui/shell/talvero_main_window.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/pixels.h"
#include "main_window_fixture.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_engine/records/text_constants.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/print_dialogue.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/shell/simple_selection_table.h"
#include "talvero_gui/shell/view_titles.h"
#include "support/expect_error.h"
#include "support/file_faults.h"

#include <algorithm>
#include <deque>

#include <FL/Fl_Menu_Bar.H>

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::active_menu_items;
using testing::Main_window_test;
using testing::press_key;
using V = Now_showing_type;

// The active menu items with no book open, in menu order, as "Menu > Item" with "&" before each
// Alt letter. They are compared exactly on the book list and after a book is dropped, and they are
// merged into the items expected with a book open.
const std::vector<std::string> items_without_book = {
    "&Filer > Opret &nyt regnskab",
    "&Filer > Opret s&ikkerhedskopi > Enkelt &regnskab",
    "&Filer > Opret s&ikkerhedskopi > S&ystem",
    "&Filer > In&dlæs fra sikkerhedskopi > Enkelt &regnskab",
    "&Filer > In&dlæs fra sikkerhedskopi > Enkelt regnskab fra s&ystemsikkerhedskopi",
    "&Filer > In&dlæs fra sikkerhedskopi > Gendan &alt fra systemsikkerhedskopi",
    "&Filer > &Luk",
    "&Indstillinger > &Midlertidige indstillinger",
    "&Indstillinger > &Opsætning af automatisk sikkerhedskopiering",
    "&Indstillinger > Større/mindre &tekst",
    "&Hjælp > Hjælp til &Talvero (åbner i browservindue)",
    "&Hjælp > &Om Talvero"};

// Pulls a menu down with Alt and its letter, as the user does, saves the menu's windows as
// screenshots once they are drawn, and closes the menu again with Escape.
class Menu_screenshot {
public:
  // The timeout is registered before the key press because the pull-down runs inside press_key;
  // 0.2 seconds gives the menu windows time to draw. Removing it afterwards keeps a timeout that
  // never fired from calling take later on a destroyed object.
  Menu_screenshot(Talvero_main_window& window, char letter, std::string name) : window_(window), name_(std::move(name)) {
    Fl::add_timeout(0.2, take, this);
    press_key(window, letter, FL_ALT);
    Fl::remove_timeout(take, this);
  }
  // Zero means take found no menu pulled down, so nothing was saved.
  int saved() const { return saved_; }

private:
  // Runs from the timeout. A null Fl::grab() means no menu is down, so nothing is saved or closed.
  // The first screenshot takes the bare name and later ones a number: saved_++ yields 0 first, so
  // there is no suffix; the second call yields 1, saved_ becomes 2 and the name ends in "2".
  static void take(void* data) {
    auto* self = static_cast<Menu_screenshot*>(data);
    Fl_Window* menu = Fl::grab();
    if (!menu) return;
    for (Fl_Window* shown = Fl::first_window(); shown; shown = Fl::next_window(shown))
      if (shown != &self->window_)
        testing::save_screenshot(*shown, self->name_ + (self->saved_++ ? std::to_string(self->saved_) : ""));
    // Escape to the grabbing menu window closes the pull-down, which lets press_key in the
    // constructor return.
    press_key(*menu, FL_Escape);
  }

  // The main window is the one window left out of the screenshots.
  Talvero_main_window& window_;
  std::string name_;
  int saved_ = 0;
};

// With an empty data folder the window opens on the book list, offers only the book-less menu
// items and picks up the remembered PDF folder.
TEST_F(Main_window_test, starts_on_the_book_list) {
  const testing::Pdf_folder_scope pdf_folder({});
  // Stored before window() is first called here, so the check on pdf_print_folder below shows that
  // the window read the remembered folder.
  Talvero_user_files(data_folder()).set_remembered_folder(pdf_print_folder_key, data_folder());
  Talvero_main_window& window = this->window();
  testing::show_and_wait(window);
  EXPECT_EQ(window.showing(), V::select);
  EXPECT_EQ(window.previously_showing(), V::none);
  EXPECT_STREQ(window.label(), "Talvero - Vælg regnskab");
  // Only what works without a book is offered, and only what is built.
  EXPECT_EQ(active_menu_items(*window.menu_bar()), items_without_book);
  // The standard chart of accounts is loaded even without a book.
  EXPECT_FALSE(window.erst_chart().accounts().empty());
  EXPECT_TRUE(window.uploader().started());
  EXPECT_TRUE(window.uploader().waiting_for_authority());
  EXPECT_EQ(pdf_print_folder, data_folder());
  // Without a book there are no master data to show.
  window.show_metadata();
  EXPECT_EQ(window.showing(), V::select);
  // The book list of an empty data folder.
  ASSERT_NE(window.book_select_table(), nullptr);
  EXPECT_EQ(window.book_select_table()->number_rows(), 0);
  ASSERT_NE(testing::find_button(window, "Opret &nyt regnskab"), nullptr);
  EXPECT_TRUE(testing::find_button(window, "Opret &nyt regnskab")->active());
  testing::save_screenshot(window, "hovedvindue_regnskabsliste");
}

// The installation's resources with the standard charts given instead of the shipped ones.
class Installation_with_charts {
public:
  // Copies the whole resource folder into the temporary root, then replaces the charts folder with
  // one holding only the given files. An empty list leaves that folder empty.
  explicit Installation_with_charts(const std::vector<std::pair<std::string, std::string>>& charts) {
    std::filesystem::copy(VALNOR_RESOURCES_DIR, root_ / "Resources", std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(root_ / "Resources" / "kontoplaner");
    std::filesystem::create_directory(root_ / "Resources" / "kontoplaner");
    for (const auto& [name, text] : charts) testing::write_file(root_ / "Resources" / "kontoplaner" / name, text);
  }
  // Both paths lie under the temporary root, so the object must outlive any window built on the
  // result.
  Installation installation() const { return Installation((root_ / "talvero").string(), root_ / "Talvero"); }

private:
  // Removed with the object, taking the copied resources with it.
  testing::Temporary_folder root_;
};

// Danish order puts Z before Æ before Å and treats a leading "Aa" as Å after it, so "Aalborg 2024"
// comes last, whereas plain byte order would put it first.
TEST_F(Main_window_test, the_book_list_shows_the_books_in_danish_order) {
  for (const char* name : {"Åge 2024", "Zebra 2024", "Aalborg 2024", "Æble 2024"}) create_book(name);
  testing::show_and_wait(window());
  const Simple_selection_table& table = *window().book_select_table();
  std::vector<std::string> listed;
  for (int row = 0; row < table.number_rows(); ++row) listed.push_back(table.get_plain_text(row, 0));
  EXPECT_EQ(listed, (std::vector<std::string>{"Zebra 2024", "Æble 2024", "Åge 2024", "Aalborg 2024"}));
  // The first row is chosen from the start, and the table has the focus so that keys reach it
  // without a click.
  EXPECT_EQ(table.get_result(), "Zebra 2024");
  EXPECT_EQ(Fl::focus(), &table);
  for (const char* caption : {"Opret &nyt regnskab", "Slet valgte regnskab (DEL)", "Åbn valgte regnskab (Enter)"})
    EXPECT_NE(testing::find_button(window(), caption), nullptr) << caption;
  testing::save_screenshot(window(), "hovedvindue_regnskabsliste_med_regnskaber");
}

// The book list runs the book commands that a later part of the program gives the window: the
// chosen book opens with Enter or a double click, Delete deletes, and with no book Enter
// makes the first.
TEST_F(Main_window_test, the_book_lists_keys_run_the_book_commands) {
  // Each bound command appends its name and the book chosen in the table at the moment it runs.
  std::vector<std::string> ran;
  // Replaces the window's handler for the command. The name is a string literal, so keeping the
  // pointer in the closure is fine.
  const auto bind = [&](Command command, const char* name) {
    command_in(window().commands(), command) = [&ran, name, this] {
      const Simple_selection_table* table = window().book_select_table();
      // The table is null when the book list is not shown, and an empty name is recorded then.
      ran.push_back(std::string(name) + " " + (table ? table->get_result() : ""));
    };
  };
  bind(Command::file_new, "ny");
  bind(Command::book_delete, "slet");
  bind(Command::open_chosen_book, "åbn");

  // With no books, Enter runs file_new, and the chosen book is empty, hence "ny ".
  window().show_book_select();
  testing::show_and_wait(window());
  press_key(window(), FL_Enter);
  EXPECT_EQ(ran, std::vector<std::string>{"ny "});

  create_book("A 2024");
  create_book("B 2024");
  // Shown again so that the list is reread and holds the two new books, with "A 2024" chosen
  // first.
  window().show_book_select();
  testing::show_and_wait(window());
  EXPECT_TRUE(testing::find_button(window(), "Åbn valgte regnskab (Enter)")->active());
  press_key(window(), FL_Down);
  press_key(window(), FL_Enter);
  press_key(window(), FL_Delete);
  (*window().book_select_table()->on_activate)();
  EXPECT_EQ(ran, (std::vector<std::string>{"ny ", "åbn B 2024", "slet B 2024", "åbn B 2024"}));
}

// A charts folder with no charts makes the window's constructor throw with the given message.
TEST_F(Main_window_test, an_installation_without_standard_charts_is_refused) {
  const Installation_with_charts setup({});
  const Installation installation = setup.installation();
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  testing::expect_runtime_error(
      [&] {
        // Built inside the lambda, so that the exception comes from the constructor itself.
        Talvero_main_window window(installation, Talvero_user_files(installation.user_data_folder()),
                                   backup_settings, temporary_settings, "Talvero test/1", 1,
                                   const_cast<char**>(testing::argv_of_test));
      },
      "Talvero er ikke korrekt installeret: kontoplaner ikke fundet");
}

// The threadsafe death-test style runs the test again in a child process, which must exit with
// code 1 and print the message on standard error.
TEST_F(Main_window_test, a_damaged_standard_chart_ends_the_program) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // One chart is a copy of a shipped one, so only the second file can fail the check. Its second
  // line carries "x" as the account type, and the message names that line.
  const Installation_with_charts setup(
      {{"God.csv", testing::read_file(std::filesystem::path(VALNOR_RESOURCES_DIR) / "kontoplaner" /
                                      "Servicevirksomhed, enkeltmand.csv")},
       {"Skæv.csv", "\"Kontonummer\";\"Tekst\";\"Kontotype\"\n\"1000\";\"Salg\";\"x\"\n"}});
  const Installation installation = setup.installation();
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  EXPECT_EXIT(Talvero_main_window(installation, Talvero_user_files(installation.user_data_folder()), backup_settings,
                                  temporary_settings, "Talvero test/1", 1, const_cast<char**>(testing::argv_of_test)),
              ::testing::ExitedWithCode(1),
              "Intern fejl: Fejl detekteret i konsistenscheck af standardkontoplan 'Skæv.csv': Fejl ved behandling "
              "af linie 2 af kontoplan");
}

// An empty builder means the view cannot be made. Its menu item is then not offered, and its Alt
// digit does nothing.
TEST_F(Main_window_test, offers_no_view_whose_builder_is_missing) {
  install_view(V::journal, {});
  install_view(V::vat_codes, {});
  open_new_book("Firma 2024");
  window().show_daybook();
  const std::vector<std::string> active = active_menu_items(*window().menu_bar());
  EXPECT_EQ(std::count(active.begin(), active.end(), "&Vis > Posterings&journal"), 0);
  EXPECT_EQ(std::count(active.begin(), active.end(), "&Vis > &Momskoder"), 0);
  // The chart view still has its builder, so only the two views without one are hidden.
  EXPECT_EQ(std::count(active.begin(), active.end(), "&Vis > Kontop&lan"), 1);
  // Alt+5 does nothing then.
  press_key(window(), '5', FL_ALT);
  EXPECT_EQ(window().showing(), V::daybook);
}

// The menu as the user meets it: the rules of the book's state, on the real menu bar, with
// every view there and the dialogues built so far.
TEST_F(Main_window_test, the_menu_follows_the_state_of_the_book) {
  // make_state alters the freshly opened book, and more_items are the items that this state adds
  // to those of any open book.
  struct Case {
    const char* description;
    std::function<void(Book&)> make_state;
    std::vector<std::string> more_items;
  };
  // The daybook's own item is missing because the daybook is the view shown in each case, and a
  // shown view greys out its own item.
  std::vector<std::string> views_of_a_book = {
      "&Filer > Åbn &eksisterende regnskab", "&Filer > &Luk",
      "&Vis > S&tamdata for regnskab",       "&Vis > Kontop&lan",
      "&Vis > K&ontokort",                   "&Vis > Posterings&journal",
      "&Vis > &Resultat og balance",         "&Vis > &Bilagsfiler",
      "&Vis > &Momskoder",                   "&Vis > O&versigt over anvendte bilagsnumre",
      "Ud&skriv > Udskriv"};
  views_of_a_book.insert(views_of_a_book.end(), items_without_book.begin(), items_without_book.end());
  // "&Filer > &Luk" is in both lists, and std::find removes its first copy, leaving one.
  views_of_a_book.erase(std::find(views_of_a_book.begin(), views_of_a_book.end(), "&Filer > &Luk"));
  const std::string activation = "&Debitormodul > &Aktivér debitormodul";
  const std::string close = "F&unktioner > &Afslut regnskab";
  const std::string import = "F&unktioner > &Importér fil med efterposteringer fra foregående regnskabsperiode";
  const std::string export_ = "F&unktioner > &Eksportér fil med efterposteringer";
  // With the debtor module active, its items take the place of the activation item. A read-only
  // book offers neither closing nor import, a closed book offers import, and only post-close
  // entries add export.
  const Case cases[] = {
      {"an open book", [](Book&) {}, {activation, close, import}},
      {"with the debtor module",
       [](Book& book) {
         book.activate_debtor_accounting(book.chart_of_accounts().find_account(Account_number(5220)),
                                         Invoice_number(1));
       },
       {"&Vis > Fa&kturaer/Kreditnotaer", "&Debitormodul > &Varer", "&Debitormodul > &Kunder",
        "&Debitormodul > K&undekonto", "&Debitormodul > &Redigér faste fakturadata", close, import}},
      {"read-only", [](Book& book) { book.set_read_only(true); }, {activation}},
      {"closed", [](Book& book) { book.set_closed(); }, {activation, import}},
      {"closed, with post-close entries",
       [](Book& book) {
         book.set_closed();
         book.append_post_close_daybook_entries(
             {Daybook_entry{"9", "2024-12-30", "Efterpostering", "5310", "", "100,00", "", "1100"}});
       },
       {activation, import, export_}},
  };
  // Each case opens a new book named after its description, which is why the label contains the
  // description.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Book& book = open_new_book(c.description);
    c.make_state(book);
    window().show_daybook();
    std::vector<std::string> expected = views_of_a_book;
    expected.insert(expected.end(), c.more_items.begin(), c.more_items.end());
    std::vector<std::string> active = active_menu_items(*window().menu_bar());
    // Both lists are sorted, because more_items is appended after the shared items and not in menu
    // order.
    std::sort(expected.begin(), expected.end());
    std::sort(active.begin(), active.end());
    EXPECT_EQ(active, expected);
    EXPECT_EQ(window().label(), "Talvero - " + std::string(c.description) + " - Kassekladde");
    // Dropping the book must bring the menu back to the book-less items exactly, and it also
    // leaves the next case starting without a book.
    window().file_open_handler();
    EXPECT_EQ(active_menu_items(*window().menu_bar()), items_without_book);
  }
}

// The items under a menu of the bar as the user reads them: without the "&" that marks the
// Alt letter, a submenu's entries indented under it, "(grå)" after an item the user cannot
// choose.
std::vector<std::string> menu_as_read(const Fl_Menu_Bar& bar, const std::string& menu) {
  // FLTK keeps the menu as one flat array: a submenu item is followed by its entries and closed by
  // an item with a null label. depth counts the submenus open at the current index, and inside
  // marks the entries of the wanted top-level menu.
  std::vector<std::string> lines;
  const Fl_Menu_Item* items = bar.menu();
  int depth = 0;
  bool inside = false;
  for (int index = 0; index < bar.size(); ++index) {
    const Fl_Menu_Item& item = items[index];
    // A null label closes the innermost submenu, and falling back to depth 0 means the wanted menu
    // has ended.
    if (!item.label()) {
      if (--depth == 0) inside = false;
      continue;
    }
    std::string label = item.label();
    // Every "&" is removed, so "In&dlæs" reads "Indlæs".
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    // Only top-level submenus are matched against the menu's name; their own label is not listed.
    if (depth == 0 && item.submenu()) {
      inside = label == menu;
      ++depth;
      continue;
    }
    // Indented two spaces for each level below the top menu. In "Filer", "Opret sikkerhedskopi"
    // sits at depth 1 with no indent, and its entries at depth 2 get two spaces.
    if (inside) lines.push_back(std::string(2 * (depth - 1), ' ') + label + (item.active() ? "" : " (grå)"));
    // A nested submenu's entries come after its own line, one level deeper.
    if (item.submenu()) ++depth;
  }
  return lines;
}

// The debtor module is active, so its menu holds its working items. Each menu is checked as read
// and then pulled down by its Alt letter and photographed.
TEST_F(Main_window_test, the_menus_read_as_the_user_sees_them) {
  Book& book = open_new_book("Firma 2024");
  book.activate_debtor_accounting(book.chart_of_accounts().find_account(Account_number(5220)), Invoice_number(1));
  window().show_daybook();
  testing::show_and_wait(window());
  struct Case {
    char letter;
    const char* menu;
    const char* screenshot;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {'f', "Filer", "menu_filer", {"Åbn eksisterende regnskab", "Opret nyt regnskab", "Opret sikkerhedskopi",
                      "  Enkelt regnskab", "  System", "Indlæs fra sikkerhedskopi",
                      "  Enkelt regnskab", "  Enkelt regnskab fra systemsikkerhedskopi",
                      "  Gendan alt fra systemsikkerhedskopi", "Luk"}},
      {'v', "Vis", "menu_vis", {"Stamdata for regnskab", "Kassekladde (grå)", "Kontoplan", "Kontokort", "Posteringsjournal",
                    "Resultat og balance", "Fakturaer/Kreditnotaer", "Bilagsfiler", "Momskoder",
                    "Oversigt over anvendte bilagsnumre"}},
      {'u', "Funktioner", "menu_funktioner", {"Afslut regnskab", "Eksportér fil med efterposteringer (grå)",
                           "Importér fil med efterposteringer fra foregående regnskabsperiode"}},
      {'d', "Debitormodul", "menu_debitormodul", {"Aktivér debitormodul (grå)", "Varer", "Kunder", "Kundekonto",
                             "Ny faktura/kreditnota (grå)", "Bogfør eksisterende faktura/kreditnota (grå)",
                             "Redigér faste fakturadata"}},
      {'i', "Indstillinger", "menu_indstillinger", {"Midlertidige indstillinger", "Opsætning af automatisk sikkerhedskopiering",
                              "Større/mindre tekst"}},
      {'s', "Udskriv", "menu_udskriv", {"Udskriv", "Udskriv kontokort fra-til (grå)"}},
      {'h', "Hjælp", "menu_hjaelp", {"Hjælp til Talvero (åbner i browservindue)", "Om Talvero"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    EXPECT_EQ(menu_as_read(*window().menu_bar(), c.menu), c.lines);
    // And it comes down on Alt and its letter.
    EXPECT_GE(Menu_screenshot(window(), c.letter, c.screenshot).saved(), 1);
  }
  // The Escapes that closed the menus did not reach the views, so the daybook is still shown.
  EXPECT_EQ(window().showing(), V::daybook);
}

// A submenu with nothing to offer is grey and does not open; it comes alive with its first
// command.
TEST_F(Main_window_test, a_submenu_whose_items_are_all_inactive_is_inactive_itself) {
  // The backup and restore items are offered by their handlers: without any, each submenu
  // holds only inactive items.
  for (const Command command : {Command::book_backup, Command::system_backup, Command::book_restore,
                                Command::book_restore_from_system_backup, Command::system_restore})
    command_in(window().commands(), command) = nullptr;
  // Recomputes the menu's active states after the handlers were cleared.
  window().conditionally_activate_menu_items();
  testing::show_and_wait(window());
  // find_item takes the path with "/" between levels and the "&" marks kept.
  const auto submenu = [this](const char* label) -> const Fl_Menu_Item& {
    const Fl_Menu_Item* item = window().menu_bar()->find_item(label);
    EXPECT_NE(item, nullptr) << label;
    return *item;
  };
  EXPECT_FALSE(submenu("&Filer/Opret s&ikkerhedskopi").active());
  EXPECT_FALSE(submenu("&Filer/In&dlæs fra sikkerhedskopi").active());
  // Only the emptied submenus turn grey; the top menu holding them stays active.
  EXPECT_TRUE(submenu("&Filer").active());
  // In the pulled-down menu its letter opens nothing: no window comes on screen.
  struct Menu_windows {
    // Counts of shown windows before and after the submenu's letter is pressed inside the
    // pulled-down menu.
    int before = 0;
    int after = 0;
    static int shown() {
      int count = 0;
      for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
        count += window->shown() ? 1 : 0;
      return count;
    }
    // Runs while "Filer" is down. It records the shown windows, presses the letter of "In&dlæs fra
    // sikkerhedskopi", and checks again 0.3 seconds later in case a submenu window has appeared.
    static void press(void* data) {
      Fl_Window* menu = Fl::grab();
      if (!menu) return;
      static_cast<Menu_windows*>(data)->before = shown();
      press_key(*menu, 'i');
      Fl::add_timeout(0.3, count, data);
    }
    static void count(void* data) {
      static_cast<Menu_windows*>(data)->after = shown();
      // Escape closes the pull-down so that the test's press_key can return.
      if (Fl_Window* menu = Fl::grab()) press_key(*menu, FL_Escape);
    }
  } menu_windows;
  // Both timeouts are removed after the press, because menu_windows lives on the stack and a late
  // timeout would touch it after the test ends.
  Fl::add_timeout(0.2, Menu_windows::press, &menu_windows);
  press_key(window(), 'f', FL_ALT);
  Fl::remove_timeout(Menu_windows::press, &menu_windows);
  Fl::remove_timeout(Menu_windows::count, &menu_windows);
  // More than one window means the main window and at least the pulled-down menu were on screen.
  EXPECT_GT(menu_windows.before, 1);
  EXPECT_EQ(menu_windows.after, menu_windows.before);

  // One handler is enough to revive its submenu; the other submenu stays grey.
  command_in(window().commands(), Command::system_backup) = [] {};
  window().conditionally_activate_menu_items();
  EXPECT_TRUE(submenu("&Filer/Opret s&ikkerhedskopi").active());
  EXPECT_FALSE(submenu("&Filer/In&dlæs fra sikkerhedskopi").active());
}

// However the daybook is reached, from the book list, by Alt and its digit or through the menu,
// the view on screen has the keys: what the user types goes into it without a click first.
TEST_F(Main_window_test, the_view_shown_has_the_keys_however_it_was_reached) {
  create_book("Firma 2024");
  testing::show_and_wait(window());
  // Records the message boxes shown while it lives.
  const testing::Shown_boxes boxes;
  // Waits until the daybook is shown, then checks that its text field has the focus and that a
  // typed key lands at the end of its text.
  const auto expect_typing_reaches_the_daybook = [this](char key) {
    ASSERT_TRUE(testing::run_until([this] { return window().showing() == V::daybook; }));
    Fl_Input& text = daybook_panel().text();
    EXPECT_EQ(Fl::focus(), &text);
    const std::string before = text.value();
    press_key(window(), FL_End);
    press_key(window(), key);
    EXPECT_EQ(std::string(text.value()), before + key);
  };

  // Enter opens the only book from the book list into the daybook, and one "Sikkerhedskopiering
  // anbefales" box appears on the way.
  press_key(window(), FL_Enter);
  expect_typing_reaches_the_daybook('a');
  EXPECT_EQ(boxes.titles(), std::vector<std::string>{"Sikkerhedskopiering anbefales"});

  press_key(window(), '5', FL_ALT);
  ASSERT_EQ(window().showing(), V::journal);
  press_key(window(), '2', FL_ALT);
  expect_typing_reaches_the_daybook('b');

  press_key(window(), '5', FL_ALT);
  // "Vis" pulled down with Alt+V, and "Kassekladde" picked by its letter.
  struct Pick {
    static void daybook(void*) {
      if (Fl_Window* menu = Fl::grab()) press_key(*menu, 'a');
    }
  };
  // Registered before Alt+V, because the pull-down runs inside press_key.
  Fl::add_timeout(0.2, Pick::daybook);
  press_key(window(), 'v', FL_ALT);
  Fl::remove_timeout(Pick::daybook);
  expect_typing_reaches_the_daybook('c');
}

// A native file chooser does not stop the window's events, so the menu ignores them while one
// is open.
TEST_F(Main_window_test, the_menu_does_nothing_while_a_file_chooser_is_open) {
  open_new_book("Firma");
  window().show_daybook();
  const File_chooser_function previous = replace_file_chooser([this](const File_chooser_request&) {
    press_key(window(), '5', FL_ALT);
    return File_chooser_answer{};
  });
  choose_file_to_open("Vælg fil", "", {});
  // The previous chooser is put back so that later tests get the usual one.
  replace_file_chooser(previous);
  EXPECT_EQ(window().showing(), V::daybook);
  // Once the chooser is gone, the same key works again.
  press_key(window(), '5', FL_ALT);
  EXPECT_EQ(window().showing(), V::journal);
}

// Each view greys out its own Vis item, while the daybook item stays offered because the daybook
// is not shown.
TEST_F(Main_window_test, each_view_has_its_title_and_greys_out_its_own_item) {
  open_new_book("Firma");
  struct Case {
    std::function<void(Talvero_main_window&)> show;
    Now_showing_type kind;
    const char* own_item;
  };
  const Case cases[] = {
      {[](Talvero_main_window& w) { w.show_metadata(); }, V::metadata, "&Vis > S&tamdata for regnskab"},
      {[](Talvero_main_window& w) { w.show_layout(); }, V::layout, "&Vis > Kontop&lan"},
      {[](Talvero_main_window& w) { w.show_specific_account(Account_number(1100)); }, V::account,
       "&Vis > K&ontokort"},
      {[](Talvero_main_window& w) { w.show_vat_codes(); }, V::vat_codes, "&Vis > &Momskoder"},
      {[](Talvero_main_window& w) { w.show_all_vouchers(); }, V::vouchers, "&Vis > &Bilagsfiler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(now_showing_text(c.kind));
    c.show(window());
    EXPECT_EQ(window().showing(), c.kind);
    const std::vector<std::string> active = active_menu_items(*window().menu_bar());
    EXPECT_EQ(std::count(active.begin(), active.end(), c.own_item), 0);
    EXPECT_EQ(std::count(active.begin(), active.end(), "&Vis > K&assekladde"), 1);
    if (const std::optional<std::string> title = view_title(c.kind, "Firma"))
      EXPECT_EQ(window().label(), *title);
    else  // the view sets its own; the empty client area's stays meanwhile
      EXPECT_STREQ(window().label(), "Talvero");
  }
}

// A view asks its host for another view from its own handlers: the window carries the request
// out once the event has been handled, and only while a book is open and the view is offered.
TEST_F(Main_window_test, a_view_reaches_the_other_views_through_its_host) {
  // The builder keeps the host it is given, so that the test can make requests as the view would.
  View_host* host = nullptr;
  install_view(V::layout, [&host](View_host& given) -> Panel* {
    host = &given;
    return new testing::Stand_in_panel(V::layout);
  });
  // Invoices gets no builder, so that view is not offered.
  install_view(V::invoices, {});
  Book& book = open_new_book("Firma");
  window().show_layout();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(&host->book(), &book);
  EXPECT_EQ(&host->contexts(), &window().contexts());

  host->show_account(Account_number(1100));
  // The request is deferred until the event loop runs, so the layout is still shown right after
  // the call.
  EXPECT_EQ(window().showing(), V::layout) << "not before the event is handled";
  ASSERT_TRUE(testing::run_until([&] { return window().showing() == V::account; }));
  // The deferred request also set where the account sheet opens.
  EXPECT_EQ(window().contexts().account_sheet.account, Account_or_invoice_number(Account_number(1100)));

  window().show_layout();
  host->show_journal(Transaction_or_invoice_number(Transaction_number(7)));
  ASSERT_TRUE(testing::run_until([&] { return window().showing() == V::journal; }));
  EXPECT_EQ(window().contexts().journal.voucher_number, Transaction_or_invoice_number(Transaction_number(7)));

  // A view that is not offered, and any view once the book is closed, is not shown.
  window().show_layout();
  // Neither request may take effect: invoices is not offered, and the book is dropped before the
  // queue runs.
  host->show_invoice(Invoice_number(3));
  host->show_daybook();
  window().show_book_select();
  bool queue_ran = false;
  // A marker queued after the two requests. The test counts on the queue running in order, so once
  // the marker has run, both requests have been handled.
  dispatch_later([&queue_ran] { queue_ran = true; });
  ASSERT_TRUE(testing::run_until([&queue_ran] { return queue_ran; }));
  EXPECT_EQ(window().showing(), V::select);
}

// A view library's dialogue behind a menu item runs on the open book, once the view has handed
// the book its lines and given way to a picture of itself under its title; the view comes back
// with what the dialogue left.
TEST_F(Main_window_test, a_menu_dialogue_of_a_view_library_is_offered_and_runs_with_the_view_left) {
  std::vector<std::string> ran;
  // The dialogue runs with the view already left, the edited line saved into the book, and the
  // daybook still recorded as showing under its title.
  install_menu_dialogue(Command::print_account_sheets, [this, &ran](View_host& host) {
    ran.push_back(host.book().name());
    EXPECT_EQ(window().shown_panel(), nullptr) << "the view was left";
    ASSERT_FALSE(host.book().daybook().empty());
    EXPECT_EQ(host.book().daybook().front().tekst, "Husleje");
    EXPECT_EQ(window().showing(), V::daybook);
    EXPECT_EQ(window().label(), std::string("Talvero - Firma - Kassekladde"));
  });
  open_new_book("Firma");
  window().show_daybook();
  daybook_panel().text().value("Husleje");
  // Marked changed so that the daybook panel has an edit that must be saved before the dialogue
  // runs.
  daybook_panel().text().set_changed();
  const std::vector<std::string> active = active_menu_items(*window().menu_bar());
  // With a dialogue installed, the item is offered, although it is grey when none is installed.
  EXPECT_NE(std::find(active.begin(), active.end(), "Ud&skriv > Udskriv &kontokort fra-til"), active.end());
  command_in(window().commands(), Command::print_account_sheets)();
  // Removed again, so that the command is not left holding a closure over this test's locals.
  install_menu_dialogue(Command::print_account_sheets, {});
  EXPECT_EQ(ran, std::vector<std::string>{"Firma"});
  EXPECT_EQ(window().showing(), V::daybook);
  // The daybook came back and still holds the saved line.
  EXPECT_EQ(window().book().daybook().front().tekst, "Husleje");
}

TEST_F(Main_window_test, escape_toggles_between_the_current_and_the_previous_view) {
  open_new_book("Firma");
  window().show_daybook();
  testing::show_and_wait(window());
  // Right after the book list, Escape does nothing: the book list is not shown again.
  EXPECT_EQ(press_key(window(), FL_Escape), 1);
  EXPECT_EQ(window().showing(), V::daybook);
  EXPECT_TRUE(window().shown());

  // From then on, Escape swaps the current and the previous view, back and forth.
  press_key(window(), '5', FL_ALT);
  EXPECT_EQ(window().showing(), V::journal);
  press_key(window(), FL_Escape);
  EXPECT_EQ(window().showing(), V::daybook);
  press_key(window(), FL_Escape);
  EXPECT_EQ(window().showing(), V::journal);
  press_key(window(), FL_Escape);
  EXPECT_EQ(window().showing(), V::daybook);

  // Back on the book list with no book, Escape has nowhere to go and still closes nothing.
  press_key(window(), 'o', FL_CTRL);
  EXPECT_EQ(window().showing(), V::select);
  EXPECT_FALSE(window().book().is_valid());
  press_key(window(), FL_Escape);
  EXPECT_EQ(window().showing(), V::select);
  EXPECT_TRUE(window().shown());
}

TEST_F(Main_window_test, leaving_the_daybook_saves_its_lines) {
  open_new_book("Firma");
  window().show_daybook();
  testing::show_and_wait(window());
  testing::type_into(daybook_panel().text(), "Husleje marts");
  testing::save_screenshot(window(), "hovedvindue_kassekladde");

  // Alt+6 leaves the daybook for the balance, and leaving writes the daybook both into the book
  // and into its file.
  press_key(window(), '6', FL_ALT);
  EXPECT_EQ(window().showing(), V::balance);
  ASSERT_EQ(window().book().daybook().size(), 1u);
  EXPECT_EQ(window().book().daybook().front().tekst, "Husleje marts");
  EXPECT_EQ(read_daybook_file(window().book().folder() / "kassekladde.csv", "kassekladde").front().tekst,
            "Husleje marts");

  // The next daybook shows the saved line again.
  press_key(window(), '2', FL_ALT);
  EXPECT_STREQ(daybook_panel().text().value(), "Husleje marts");
}

// A daybook whose lines cannot be saved (a full disk, a damaged folder) stays on screen with
// what the user typed, whatever asked to leave it; once the fault is gone, leaving works.
TEST_F(Main_window_test, a_daybook_that_cannot_be_saved_stays_on_screen_with_its_lines) {
  Book& book = open_new_book("Firma");
  window().show_daybook();
  testing::show_and_wait(window());
  // Kept to check that the same panel stays shown, not a new one.
  testing::Stand_in_daybook_panel* panel = &daybook_panel();
  testing::type_into(panel->text(), "Husleje marts");
  const std::filesystem::path daybook_file = book.folder() / "kassekladde.csv";
  // The file's contents before the failed saves, which must stay unchanged.
  const std::string stored = testing::read_file(daybook_file);

  struct Attempt {
    const char* gesture;
    std::function<void()> run;
  };
  // Three ways of leaving the daybook: by another view's key, by the book list's key, and by
  // closing the book.
  const Attempt attempts[] = {
      {"Alt+5", [&] { press_key(window(), '5', FL_ALT); }},
      {"Ctrl+O", [&] { press_key(window(), 'o', FL_CTRL); }},
      {"&Luk", [&] { window().file_close_handler(); }},
  };
  {
    // Every write of the daybook fails, as on a full disk.
    const testing::Unwritable_file unwritable(daybook_file);
    for (const Attempt& attempt : attempts) {
      SCOPED_TRACE(attempt.gesture);
      // A fresh answerer for each attempt, which presses "Luk" in the next modal box and records
      // its title and texts.
      testing::Modal_answers answer = testing::answer_modal_with("Luk");
      attempt.run();
      EXPECT_TRUE(answer.answered());
      EXPECT_EQ(answer.title(), "Fejl ved gemning af kassekladde");
      ASSERT_FALSE(answer.texts().empty());
      EXPECT_NE(answer.texts()[1].find("Fejl ved gemning af kassekladde:\nFejl ved skrivning af kassekladde"),
                std::string::npos)
          << answer.texts()[1];
      EXPECT_EQ(window().showing(), V::daybook);
      EXPECT_EQ(window().shown_panel(), panel);
      EXPECT_STREQ(panel->text().value(), "Husleje marts");
      EXPECT_TRUE(window().book().is_valid());
      EXPECT_TRUE(window().shown());
      // The failed save left the file as it was.
      EXPECT_EQ(testing::read_file(daybook_file), stored);
    }
  }
  // With the fault gone, the daybook can be left and its line is saved.
  press_key(window(), '5', FL_ALT);
  EXPECT_EQ(window().showing(), V::journal);
  EXPECT_EQ(window().book().daybook().front().tekst, "Husleje marts");
  // Escape still knows the daybook.
  press_key(window(), FL_Escape);
  EXPECT_EQ(window().showing(), V::daybook);
}

// A disk that fills while the daybook is saved: the box names the daybook's file once and
// says why, in the user's words.
TEST_F(Main_window_test, a_full_disk_is_told_with_the_file_and_its_reason) {
  Book& book = open_new_book("Firma");
  window().show_daybook();
  testing::show_and_wait(window());
  testing::type_into(daybook_panel().text(), "Husleje marts");
  const std::filesystem::path daybook_file = book.folder() / "kassekladde.csv";
  // Refuses, as a full disk would, any file made in the daybook's folder whose name starts with
  // ".kassekladde.csv.", which covers the side files written while saving.
  testing::Full_disk_calls full_disk([&](const std::filesystem::path& made) {
    return made.parent_path() == daybook_file.parent_path() &&
           made.filename().string().starts_with("." + daybook_file.filename().string() + ".");
  });
  // The refusing file calls are in effect for this scope only.
  const platform::Scoped_file_calls in_place(full_disk);
  testing::Modal_answers answer = testing::answer_modal_with("Luk");
  // Called with the box while it is on screen, to photograph it.
  answer.look = [](Fl_Window& box) { testing::save_screenshot(box, "kassekladde_disken_er_fuld"); };
  press_key(window(), '5', FL_ALT);
  EXPECT_TRUE(full_disk.refused());
  EXPECT_EQ(answer.title(), "Fejl ved gemning af kassekladde");
  const std::vector<std::string> texts = answer.texts();
  // The box must hold exactly this text: the file's path once, the disk's reason, and what the
  // user can do.
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Fejl ved gemning af kassekladde:\nFejl ved skrivning af kassekladde til filen \"" +
                          daybook_file.string() +
                          "\"\nDer er ikke mere plads på drevet.\n\nKassekladden vises fortsat med alle linjer. "
                          "Afhjælp fejlen, og prøv igen."),
            texts.end())
      << ::testing::PrintToString(texts);
  EXPECT_EQ(window().showing(), V::daybook);
}

TEST_F(Main_window_test, dropping_a_changed_book_queues_it_for_the_remote_backup) {
  // Counts the jobs waiting in the upload queue folder.
  const auto queued_jobs = [this] {
    const std::filesystem::directory_iterator jobs(upload_folder() / "q");
    return std::distance(begin(jobs), end(jobs));
  };
  // Built before the book is opened, so the window is in place first.
  window();
  open_new_book("Firma");
  window().show_daybook();
  // Dropping an unchanged book queues nothing and records nothing.
  window().file_open_handler();
  EXPECT_TRUE(window().changed_books().empty());
  EXPECT_EQ(queued_jobs(), 0);

  Book& book = open_book("Firma");
  book.add_journal_comment("En ændring", Transaction_or_invoice_number());
  window().show_daybook();
  // A daybook row set before dropping, which must be reset to 0.
  window().contexts().daybook.row = 7;
  window().file_open_handler();
  EXPECT_EQ(window().changed_books(), std::set<std::string>{"Firma"});
  EXPECT_EQ(queued_jobs(), 1);
  EXPECT_EQ(window().contexts().daybook.row, 0);
  EXPECT_EQ(window().previously_showing(), V::none);
  // Its lock went with it.
  EXPECT_TRUE(open_book("Firma").is_valid());
}

TEST_F(Main_window_test, a_remote_copy_that_cannot_be_queued_is_told_and_the_book_closes) {
  Book& book = open_new_book("Firma");
  book.add_journal_comment("En ændring", Transaction_or_invoice_number());
  // Nothing can be made where the jobs are built.
  std::filesystem::remove_all(upload_folder() / "t");
  testing::write_file(upload_folder() / "t", "");
  window().file_open_handler();
  // The book closes even though its job could not be queued, and it is still recorded as changed.
  EXPECT_FALSE(window().book().is_valid());
  EXPECT_EQ(window().changed_books(), std::set<std::string>{"Firma"});
  // The failure reaches the user through the uploader's message queue, as a single message.
  const std::deque<std::string> messages = window().uploader().take_user_messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages.front().starts_with("Regnskabet 'Firma' kan ikke fjernsikkerhedskopieres:\n"))
      << messages.front();
}

// A message added to the uploader is shown in a box by the window's poll, and taking it empties
// the queue.
TEST_F(Main_window_test, the_remote_backups_problems_are_shown_every_two_seconds) {
  window();
  window().uploader().add_user_message("Serveren svarer ikke");
  testing::Modal_answers answer = testing::answer_modal_with("Luk");
  ASSERT_TRUE(testing::run_until([&] { return answer.answered(); }));
  EXPECT_EQ(answer.title(), "Problem ved fjernsikkerhedskopiering");
  EXPECT_EQ(answer.texts()[1], "Serveren svarer ikke");
  EXPECT_TRUE(window().uploader().take_user_messages().empty());
}

// Messages queued at once come one box after another, oldest first, each closing by itself;
// the poll goes on after its boxes.
TEST_F(Main_window_test, the_remote_backups_messages_come_oldest_first_and_the_poll_goes_on) {
  window();
  const testing::Shown_boxes shown;
  const std::vector<std::string> messages = {"Første", "Anden", "Tredje"};
  for (const std::string& message : messages) window().uploader().add_user_message(message);
  // All three boxes must come from one batch of messages, each with the warning icon and closing
  // by itself after 10 seconds.
  ASSERT_TRUE(testing::run_until([&] { return shown.boxes.size() == 3; }));
  for (std::size_t index = 0; index < 3; ++index) {
    EXPECT_EQ(shown.boxes[index].title, "Problem ved fjernsikkerhedskopiering");
    EXPECT_EQ(shown.boxes[index].message, messages[index]);
    EXPECT_EQ(shown.boxes[index].icon, "!");
    EXPECT_EQ(shown.boxes[index].timeout_seconds, 10.0);
  }
  // A message added after the boxes is shown too, so the poll kept running.
  window().uploader().add_user_message("Fjerde");
  ASSERT_TRUE(testing::run_until([&] { return shown.boxes.size() == 4; }));
  EXPECT_EQ(shown.boxes[3].message, "Fjerde");
}

TEST_F(Main_window_test, the_show_operations_set_what_their_view_opens_on) {
  Book& book = open_new_book("Firma");
  book.activate_debtor_accounting(book.chart_of_accounts().find_account(Account_number(5220)), Invoice_number(1));
  Talvero_main_window& w = window();
  View_contexts& contexts = w.contexts();

  contexts.journal.signed_amounts = true;
  // An invalid voucher number leaves the journal's options as they were, while a valid one sorts
  // by voucher, points at it and resets signed amounts.
  w.show_journal(Transaction_or_invoice_number());
  EXPECT_EQ(w.showing(), V::journal);
  EXPECT_TRUE(contexts.journal.signed_amounts) << "the journal comes back as it was left";
  w.show_journal(Transaction_or_invoice_number(Transaction_number(17)));
  EXPECT_EQ(contexts.journal.sort_order, Journal_panel_context::Sort_order::voucher_order);
  EXPECT_EQ(contexts.journal.voucher_number, Transaction_or_invoice_number(Transaction_number(17)));
  EXPECT_FALSE(contexts.journal.signed_amounts);

  contexts.account_sheet.signed_amounts = true;
  // A specific account resets signed amounts on the account sheet.
  w.show_specific_account(Account_number(1100));
  EXPECT_EQ(w.showing(), V::account);
  EXPECT_EQ(contexts.account_sheet.account, Account_or_invoice_number(Account_number(1100)));
  EXPECT_FALSE(contexts.account_sheet.signed_amounts);

  w.show_vouchers(Transaction_or_invoice_number(Invoice_number(3)));
  EXPECT_EQ(w.voucher_to_show(), Transaction_or_invoice_number(Invoice_number(3)));
  // Showing all vouchers clears the voucher chosen before.
  w.show_all_vouchers();
  EXPECT_FALSE(w.voucher_to_show().is_valid());

  w.show_customer("kunde-1");
  EXPECT_EQ(w.showing(), V::customers);
  EXPECT_EQ(contexts.customer_list_id, "kunde-1");
  w.show_specific_customer_account_sheet("kunde-2");
  EXPECT_EQ(w.showing(), V::customer_account_sheet);
  EXPECT_EQ(contexts.account_sheet_customer_id, "kunde-2");

  // A specific invoice lists by number, includes settled invoices and points at that invoice.
  w.show_specific_invoice(Invoice_number(4));
  EXPECT_EQ(w.showing(), V::invoices);
  EXPECT_EQ(contexts.invoices.sort_order, Invoice_order::number);
  EXPECT_EQ(contexts.invoices.invoice_number, Invoice_number(4));
  EXPECT_TRUE(contexts.invoices.show_settled);
  // A customer without invoices: the list by customer, on no invoice.
  w.show_invoices_customer("kunde-uden-fakturaer");
  EXPECT_EQ(contexts.invoices.sort_order, Invoice_order::customer);
  EXPECT_FALSE(contexts.invoices.invoice_number.is_valid());

  // Dropping the book starts every view afresh.
  w.file_open_handler();
  EXPECT_EQ(contexts.journal.sort_order, Journal_panel_context::Sort_order::posting_order);
  EXPECT_FALSE(contexts.account_sheet.account.is_valid());
  EXPECT_EQ(contexts.customer_list_id, "");
  EXPECT_EQ(contexts.invoices.sort_order, Invoice_order::priority);
  EXPECT_TRUE(contexts.balance.options.blank_line_after_sum_accounts);
}

TEST_F(Main_window_test, a_view_that_fails_to_build_leaves_the_client_area_empty) {
  open_new_book("Firma");
  window().show_daybook();
  // The builder throws, and the exception passes out of show_layout.
  install_view(V::layout, [](View_host&) -> Panel* { throw std::runtime_error("kan ikke vises"); });
  EXPECT_THROW(window().show_layout(), std::runtime_error);
  EXPECT_EQ(window().showing(), V::none);
  EXPECT_EQ(window().shown_panel(), nullptr);
  EXPECT_EQ(window().client_area()->children(), 0);
  EXPECT_STREQ(window().label(), "Talvero");
  // No FLTK group is left open, so later widgets are not added into the half-built view.
  EXPECT_EQ(Fl_Group::current(), nullptr);
  // The next view comes as usual.
  window().show_daybook();
  EXPECT_EQ(window().showing(), V::daybook);
}

TEST_F(Main_window_test, print_prints_the_view_on_screen) {
  open_new_book("Firma");
  window().show_vat_codes();
  testing::Stand_in_panel::prints = 0;
  // Ctrl+P prints the view on screen once.
  press_key(window(), 'p', FL_CTRL);
  EXPECT_EQ(testing::Stand_in_panel::prints, 1);
  // Without a view there is nothing to print.
  window().remove_client_area_widgets();
  window().print_handler();
  EXPECT_EQ(testing::Stand_in_panel::prints, 1);
}

TEST_F(Main_window_test, a_new_text_size_rebuilds_the_menu_with_its_commands) {
  open_new_book("Firma");
  const int normal_size = ui_style().font_size;
  {
    // Puts the style back when the scope ends, as the last check confirms.
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), 1.4);
    // The window is built again at the larger size, and the menu must be rebuilt with its
    // commands.
    window().build_window();
    window().show_daybook();
    EXPECT_GT(window().menu_bar()->textsize(), normal_size);
    EXPECT_GT(window().menu_bar()->menu()->labelsize(), normal_size);
    // The rebuilt menu still runs its commands: Alt+5 shows the journal.
    press_key(window(), '5', FL_ALT);
    EXPECT_EQ(window().showing(), V::journal);
  }
  EXPECT_EQ(ui_style().font_size, normal_size);
}


}  // namespace
}  // namespace valnor
