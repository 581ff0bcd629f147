#pragma once
// Which menu commands the main window offers, from the state of the open book and the view
// on screen. The window also greys out every command whose code is not there yet.

#include "talvero_gui/shell/main_window_commands.h"
#include "talvero_gui/shell/now_showing_type.h"

#include <optional>

namespace valnor {

class Book;

// What the menu rules ask of the open book.
struct Book_state {
  bool open = false;
  bool debtor_module = false;
  bool closed = false;
  bool read_only = false;
  bool has_post_close_entries = false;
};

Book_state book_state_of(const Book& book);

// Whether the menu item of the command is active. "&Luk", the three settings and the two
// help items always are; the file and backup items always are, but "Åbn eksisterende
// regnskab" not on the book list; the views, printing and the year-end functions need a
// book, the debtor items a book with the debtor module (and its activation one without);
// and the item of the view on screen is not active. A command without a menu item is never
// active.
bool command_active(Command command, const Book_state& book, Now_showing_type showing);

// False for the commands that only the book list and the timers run.
bool has_menu_item(Command command);

// The command whose menu item shows the view, if it has one.
std::optional<Command> command_showing(Now_showing_type kind);

}  // namespace valnor
