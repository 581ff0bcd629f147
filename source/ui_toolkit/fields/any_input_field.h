#pragma once
// A field of free text.

#include "ui_toolkit/fields/generic_input_field.h"

#include <FL/Fl_Input.H>

namespace valnor {

class Any_input_field : public Generic_input_field {
public:
  Any_input_field(int x, int y, int w, int h, Callback* callback);

  // The typed text cleaned: broken UTF-8 repaired, control characters dropped, at most 256
  // characters, blanks trimmed at both ends.
  std::string get_text() const override;
  // Stores the text as one clean line; the callback does not run.
  void set_text(const std::string& text) override;
  void clear() override;
  // The colour shows while the field can be edited.
  void set_colour(Fl_Color colour) override;
  // A read-only field looks it: the window's background behind its text instead of the
  // white of a place to type, and no text cursor. Its text can still be selected and copied.
  void set_read_only(bool read_only) override;

  // Focus that reaches the field goes to its input.
  int handle(int event) override;
  // The input covers the field exactly, whatever size the field was made with: a table's
  // editor is made tiny and then laid over its cell.
  void resize(int x, int y, int w, int h) override;

  Fl_Input* input() const { return input_; }

private:
  void show_colours();

  Fl_Input* input_;
  Fl_Color colour_;
  const Fl_Color cursor_colour_;
  const Fl_Color read_only_colour_;
};

}  // namespace valnor
