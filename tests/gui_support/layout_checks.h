#pragma once
// What a person sees wrong in a window on screen, found from its widgets: a window past the
// screen's work area, a widget past its window's edge, two widgets over each other, a caption
// cut off by its widget, a text that must be scrolled sideways to be read. Each is a test
// failure that names the widget by its caption.

#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

namespace valnor {
class Expanding_input_table;
}

namespace valnor::testing {

// Tables, text displays and inputs are looked at as a whole, not at the parts FLTK builds them
// of; hidden and empty widgets (a cell's editor between edits, a key catcher) are not looked
// at.
void expect_readable_layout(Fl_Window& window);

// Each line of every caption inside the group on screen is drawn to its last letter, "@" and
// "&" included (a button takes "&" for its Alt key and draws the letter after it). Captions of
// one line and captions of lines from the widget's top are looked at.
void expect_captions_drawn_whole(Fl_Group& group);

// Every input inside the group shows its text whole, without scrolling sideways.
void expect_input_texts_whole(Fl_Group& group);

// Every cell of the table, drawn or scrolled to, shows its text whole: no column is narrower
// than its cells need. The columns that share the room left, texts and names, may cut theirs
// and are not looked at. A failure names the cell and its text.
void expect_cells_whole(Expanding_input_table& table);

// The rule every table keeps: a column is as wide as its widest text and its heading, never
// less, save a text that is cut; no text is cut while any column keeps blank beyond its widest
// text and its heading; a column of whole texts (posting stamps) is never cut; and while the
// table is too narrow for its columns, each text that is cut still shows at least 25 digits'
// width. A failure names the column and the text.
void expect_no_text_cut_beside_blank(Expanding_input_table& table);

}  // namespace valnor::testing
