/*
 * Builds the main menu as a flat FLTK item array, in which each submenu item is followed by its
 * items and then a terminator with no label. It also keeps the menu in step with the commands:
 * submenus are greyed to match their items, and a picked item runs its command from the
 * Command_table through one callback. An item is found again by its command's address, which it
 * stores as user data pointing into the caller's table.
 */
#include "talvero_gui/shell/main_menu.h"

#include "core/fatal_internal_error.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/style/ui_style.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Menu_.H>
#include <gsl/narrow>

namespace valnor {

namespace {

class Menu_builder {
public:
  explicit Menu_builder(Command_table& commands) : commands_(commands) {}

  void submenu(const char* label) { add(label, 0, nullptr, FL_SUBMENU); }
  void item(const char* label, Command command, int shortcut = 0) {
    // The address of the table's element is stored, not a copy; std::array elements never move, so
    // the pointer holds as long as the table does.
    add(label, shortcut, &command_in(commands_, command), 0);
  }
  // Pushes the empty-label terminator that ends the current submenu; every submenu call needs one
  // matching end().
  void end() { items_.push_back(Fl_Menu_Item{}); }

  std::vector<Fl_Menu_Item> finish() {
    // This last terminator closes the top level, after the one ending Hjælp.
    end();
    return std::move(items_);
  }

private:
  void add(const char* label, int shortcut, std::function<void()>* command, int flags) {
    const Ui_style& style = ui_style();
    Fl_Menu_Item item{};
    item.text = label;
    item.shortcut_ = shortcut;
    // Submenu headers carry no command, so they get no callback and null user data.
    item.callback_ = command ? main_menu_callback : nullptr;
    item.user_data_ = command;
    item.flags = flags;
    item.labeltype_ = FL_NORMAL_LABEL;
    item.labelfont_ = style.font;
    // gsl::narrow throws, instead of truncating, if the style's font size does not fit
    // Fl_Fontsize.
    item.labelsize_ = gsl::narrow<Fl_Fontsize>(style.font_size);
    item.labelcolor_ = rgb_to_fl_color(style.foreground);
    items_.push_back(item);
  }

  Command_table& commands_;
  std::vector<Fl_Menu_Item> items_;
};

}  // namespace

std::vector<Fl_Menu_Item> make_main_menu(Command_table& commands) {
  Menu_builder menu(commands);
  menu.submenu("&Filer");
  menu.item("Åbn &eksisterende regnskab", Command::file_open, FL_CTRL + 'o');
  menu.item("Opret &nyt regnskab", Command::file_new, FL_CTRL + 'n');
  menu.submenu("Opret s&ikkerhedskopi");
  menu.item("Enkelt &regnskab", Command::book_backup);
  menu.item("S&ystem", Command::system_backup);
  menu.end();
  menu.submenu("In&dlæs fra sikkerhedskopi");
  menu.item("Enkelt &regnskab", Command::book_restore);
  menu.item("Enkelt regnskab fra s&ystemsikkerhedskopi", Command::book_restore_from_system_backup);
  menu.item("Gendan &alt fra systemsikkerhedskopi", Command::system_restore);
  menu.end();
  menu.item("&Luk", Command::file_close);
  menu.end();

  // Alt+8 has no item.
  menu.submenu("&Vis");
  menu.item("S&tamdata for regnskab", Command::master_data, FL_ALT + '1');
  menu.item("K&assekladde", Command::daybook, FL_ALT + '2');
  menu.item("Kontop&lan", Command::chart_of_accounts, FL_ALT + '3');
  menu.item("K&ontokort", Command::account_sheet, FL_ALT + '4');
  menu.item("Posterings&journal", Command::journal, FL_ALT + '5');
  menu.item("&Resultat og balance", Command::result_and_balance, FL_ALT + '6');
  menu.item("Fa&kturaer/Kreditnotaer", Command::invoices, FL_ALT + '7');
  menu.item("&Bilagsfiler", Command::voucher_files, FL_ALT + '9');
  menu.item("&Momskoder", Command::vat_codes);
  menu.item("O&versigt over anvendte bilagsnumre", Command::transaction_numbers);
  menu.end();

  menu.submenu("F&unktioner");
  menu.item("&Afslut regnskab", Command::year_end_close);
  menu.item("&Eksportér fil med efterposteringer", Command::export_post_close_entries);
  menu.item("&Importér fil med efterposteringer fra foregående regnskabsperiode", Command::import_post_close_entries);
  menu.end();

  menu.submenu("&Debitormodul");
  menu.item("&Aktivér debitormodul", Command::activate_debtor_module);
  menu.item("&Varer", Command::products);
  menu.item("&Kunder", Command::customers);
  menu.item("K&undekonto", Command::customer_account_sheet);
  menu.item("&Ny faktura/kreditnota", Command::issue_invoice);
  menu.item("&Bogfør eksisterende faktura/kreditnota", Command::record_invoice);
  menu.item("&Redigér faste fakturadata", Command::company_information);
  menu.end();

  menu.submenu("&Indstillinger");
  menu.item("&Midlertidige indstillinger", Command::temporary_settings);
  menu.item("&Opsætning af automatisk sikkerhedskopiering", Command::automatic_backup_setup);
  menu.item("Større/mindre &tekst", Command::text_size);
  menu.end();

  menu.submenu("Ud&skriv");
  menu.item("Udskriv", Command::print, FL_CTRL + 'p');
  menu.item("Udskriv &kontokort fra-til", Command::print_account_sheets);
  menu.end();

  menu.submenu("&Hjælp");
  menu.item("Hjælp til &Talvero (åbner i browservindue)", Command::help, FL_F + 1);
  menu.item("&Om Talvero", Command::about);
  menu.end();
  return menu.finish();
}

namespace {

// The items of one menu, from the index of its first item to its terminator, submenus settled
// first. Answers the index after the terminator; any_active tells whether the menu offers
// anything.
std::size_t match_menu(std::vector<Fl_Menu_Item>& items, std::size_t index, bool nested, bool& any_active) {
  any_active = false;
  // A null label marks the terminator that ends this menu; the loop also stops at the array's end.
  while (index < items.size() && items[index].label()) {
    Fl_Menu_Item& item = items[index];
    if (item.flags & FL_SUBMENU) {
      bool inner_active = false;
      // In the built menu, the top-level call meets Filer at 0 and recurses from 1. Item 3, Opret
      // sikkerhedskopi, recurses over 4 and 5, stops at the terminator at 6 and returns 7, so item
      // 3 is active only if 4 or 5 is.
      index = match_menu(items, index + 1, true, inner_active);
      // Top-level menus (nested false) are never changed; their state only feeds any_active.
      if (nested) {
        if (inner_active)
          item.activate();
        else
          item.deactivate();
      }
      any_active = any_active || inner_active;
    } else {
      any_active = any_active || item.active();
      ++index;
    }
  }
  // Plus one skips the terminator, so the caller goes on with the next sibling.
  return index + 1;
}

}  // namespace

void match_submenus_to_their_items(std::vector<Fl_Menu_Item>& items) {
  bool any_active = false;
  match_menu(items, 0, false, any_active);
}

void main_menu_callback(Fl_Widget*, void* data) {
  if (open_file_chooser_count() != 0) return;
  // data is the user data set by Menu_builder::add, the address of a table element.
  const auto* command = static_cast<const std::function<void()>*>(data);
  if (command && *command) (*command)();
}

int find_menu_index(const std::function<void()>* command, const Fl_Menu_& menu) {
  const auto size = gsl::narrow<std::size_t>(menu.size());
  const Fl_Menu_Item* items = menu.menu();
  // Compares the stored user data with the command's address, so the caller must pass the same
  // table element that was given to make_main_menu.
  for (std::size_t index = 0; index < size && items; ++index)
    if (items[index].user_data() == command) return static_cast<int>(index);
  // Reached only when no entry matched.
  fatal_internal_error("find_menu_index");
}

}  // namespace valnor
