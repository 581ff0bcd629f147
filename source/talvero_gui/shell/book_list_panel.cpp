/*
 * Builds the book list panel: a selection table of the book names above a row of command buttons.
 * Double-clicking a row or pressing Enter opens the chosen book. Each button runs a command from
 * the window's command table, and a button whose command is empty is greyed out. With no books,
 * Enter makes a new book through an invisible active label instead of the Open button.
 */
#include "talvero_gui/shell/book_list_panel.h"

#include "talvero_gui/shell/simple_selection_table.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/place.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

namespace {

// A button of the book list that runs a command; one whose code is not there yet is not
// offered.
template <class Button_type>
Button_type* command_button(Place& place, const std::string& caption, Callback& command) {
  const Ui_style& style = ui_style();
  auto* button = create<Button_type>(&place, style.width_40, style.widget_height, caption, &command);
  // An empty Callback means the command is not set, so the button is shown but greyed out.
  if (!command) button->deactivate();
  return button;
}

}  // namespace

Book_list_panel::Book_list_panel(const std::vector<std::string>& names, Command_table& commands) {
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  Place place;
  // The table takes the whole area except the button row at the bottom.
  table_ = create<Simple_selection_table>(&place, area.w, area.h - style.button_row_height,
                                         Simple_selection_options{&names, 0, true, true});
  table_->on_activate = &command_in(commands, Command::open_chosen_book);
  table_->end();

  // Moves to the bottom row, whatever row the table left place on.
  place.x = place.x0;
  place.y = area.y + area.h - style.button_row_height;
  auto* row = create<Button_group>(&place, area.w, style.button_row_height);
  Place button_place;
  command_button<Button>(button_place, "Opret &nyt regnskab", command_in(commands, Command::file_new));
  if (names.empty()) {
    // An empty label that only carries the Enter shortcut, so Enter still does something when
    // there is no book to open.
    add_widget<Active_label>(button_place.x, button_place.y, style.width_10, style.widget_height, "",
                             &command_in(commands, Command::file_new), FL_Enter);
  } else {
    command_button<Button>(button_place, "Slet valgte regnskab (DEL)", command_in(commands, Command::book_delete))
        ->shortcut(FL_Delete);
    command_button<Return_button>(button_place, "Åbn valgte regnskab (Enter)",
                                  command_in(commands, Command::open_chosen_book));
  }
  row->end();
  // On resize only the table grows or shrinks; the button row keeps its height.
  resizable(table_);
  end();
}

void Book_list_panel::focus_when_shown() { table_->take_focus(); }

void Book_list_panel::print() { table_->print(); }

}  // namespace valnor
