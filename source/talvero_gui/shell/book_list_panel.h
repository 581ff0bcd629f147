#pragma once
// The book list: the books of the user's data folder, to open one, delete some or make a new
// one. The window shows it when no book is open.

#include "talvero_gui/shell/main_window_commands.h"
#include "ui_toolkit/windows/panel.h"

#include <string>
#include <vector>

namespace valnor {

class Simple_selection_table;

class Book_list_panel : public Panel {
public:
  // The buttons and a double click run the window's commands, which outlive the panel; a
  // button whose command is empty is not offered. Without books, Enter makes the first one.
  Book_list_panel(const std::vector<std::string>& names, Command_table& commands);

  Simple_selection_table& table() const { return *table_; }

  void focus_when_shown() override;
  void print() override;

private:
  Simple_selection_table* table_ = nullptr;
};

}  // namespace valnor
