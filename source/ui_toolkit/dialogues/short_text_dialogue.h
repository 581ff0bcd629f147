#pragma once
// A dialogue that edits one line of text.

#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>

namespace valnor {

class Short_text_dialogue : public Dialogue_window {
public:
  // The field starts with the text and has the focus. "OK (Enter)" stores the field's cleaned
  // text in it and closes; "Fortryd (Esc)" closes and leaves it as it was.
  Short_text_dialogue(std::string& text, const std::string& title);

  // The field takes the focus as the dialogue comes on screen.
  void show() override;

private:
  void accept();

  std::string* text_;
  Any_input_field* field_;
};

}  // namespace valnor
