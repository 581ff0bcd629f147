#pragma once
// What the view libraries (daybook, ledger, debtors) give the main window: a builder for each
// of their views, the dialogues that the window's menu opens, and the dialogue of the voucher
// files attached before posting, which more than one view opens. The window offers a view or
// a menu item only when its entry is installed, so the menu item of a view that does not
// exist yet stays inactive.
//
// The program installs the entries at start-up (run_talvero, source/talvero/start_up.cpp)
// before it builds the main window, one install_* line each; a test installs those it needs
// the same way, and a view's own tests build its panel through its builder with a host of
// their own.

#include "core/transaction_or_invoice_number.h"
#include "talvero_gui/shell/main_window_commands.h"
#include "talvero_gui/shell/now_showing_type.h"

#include <functional>

namespace valnor {

class Book;
class Daybook_vouchers;
class Panel;
class View_host;

// Makes the view's panel in the current group (the window's client area) from what the host
// holds: its book, its settings and the view's context. An exception leaves the client area
// empty. What the view does when it is left and when it is shown are its panel's own
// (Panel::save_before_leaving, Panel::tell_when_shown, Panel::focus_when_shown).
using View_builder = std::function<Panel*(View_host& host)>;

// Replaces the builder of the kind; an empty builder removes it. The book list is the
// window's own and takes no builder.
void install_view(Now_showing_type kind, View_builder builder);

// The builder of the kind, or null when none is installed.
const View_builder* installed_view(Now_showing_type kind);

// A dialogue that a menu item opens on the open book (a new invoice, the printing of account
// sheets), run modally until it closes.
using Menu_dialogue = std::function<void(View_host& host)>;

// What the dialogue does to the book, which decides what becomes of the shown view.
enum class Dialogue_effect {
  // It changes the book: the window leaves the view first (a daybook hands over its lines),
  // shows a picture of it behind the dialogue, and builds it again afterwards from what the
  // dialogue left.
  changes_book,
  // It only reads the book, as a printout does: it runs over the view, which stays as it is.
  reads_book,
};

struct Installed_menu_dialogue {
  Menu_dialogue run;
  Dialogue_effect effect = Dialogue_effect::changes_book;
};

// Replaces the dialogue of the command; an empty one removes it.
void install_menu_dialogue(Command command, Menu_dialogue dialogue,
                           Dialogue_effect effect = Dialogue_effect::changes_book);

// The dialogue of the command, or null when none is installed.
const Installed_menu_dialogue* installed_menu_dialogue(Command command);

// Whose voucher files the dialogue shows, which its title and hint name.
enum class Voucher_files_owner { daybook, invoice, credit_note };

// The voucher files attached before posting, shown and changed modally: the daybook's own
// list (list null, number unset), or the list and number of an invoice or credit note being
// written.
using Voucher_files_dialogue = std::function<void(Book& book, Daybook_vouchers* list,
                                                  const Transaction_or_invoice_number& number,
                                                  Voucher_files_owner owner)>;

// Replaces the dialogue; an empty one removes it.
void install_voucher_files_dialogue(Voucher_files_dialogue dialogue);

// The dialogue, or null when none is installed.
const Voucher_files_dialogue* installed_voucher_files_dialogue();

}  // namespace valnor
