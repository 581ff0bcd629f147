#pragma once
// The main window's menu: its items with their shortcuts and commands, and the one callback
// that runs them.

#include "talvero_gui/shell/main_window_commands.h"

#include <FL/Fl_Menu_Item.H>

#include <functional>
#include <vector>

class Fl_Menu_;
class Fl_Widget;

namespace valnor {

// Every menu and item in the style's font, size and colour. A command item carries the
// callback below with the address of its command's function object as user data, so the
// table must not outlive the commands, and the menu bar that shows it must not outlive the
// table.
std::vector<Fl_Menu_Item> make_main_menu(Command_table& commands);

// A submenu inside a menu whose items are all inactive becomes inactive itself, so it neither
// opens nor looks as if it offered something; it becomes active again with any item. The
// menus of the bar stay active.
void match_submenus_to_their_items(std::vector<Fl_Menu_Item>& items);

// Runs the command of the item picked; nothing while a file chooser is open (it does not stop
// the window's events), and nothing for a command whose function object is empty.
void main_menu_callback(Fl_Widget* widget, void* data);

// The index in the menu's item array of the item that runs the command. A command without an
// item is an internal error that ends the program ("find_menu_index").
int find_menu_index(const std::function<void()>* command, const Fl_Menu_& menu);

}  // namespace valnor
