#pragma once
// The one message box of the program: an icon character, a text and up to three buttons,
// sized to its content. The information, error and question boxes (message_boxes.h) and
// the wait indicator stand on it.

#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <array>
#include <string>

class Fl_Text_Buffer;
class Fl_Text_Display;

namespace valnor {

// What a message box shows.
struct Message_box {
  std::string title;
  std::string message;
  // Button 1 answers Enter and has the focus; the row reads button 3, 2, 1 from the left.
  // An empty caption means no such button.
  std::array<std::string, 3> buttons;
  // At most one character; empty for none.
  std::string icon;
  Colour_pair icon_colours;
  // 0 or less: the box stays until the user closes it.
  double timeout_seconds = -1.0;
};

class Choice_dialogue : public Dialogue_window {
public:
  // The result, when given, becomes 0 now and the number of the chosen button when one is
  // chosen; Escape, the close box and the time-out leave it 0. An icon of more than one
  // character is a broken contract.
  Choice_dialogue(const Message_box& box, int* result);

  // Button 1 takes the focus as the box comes on screen.
  void show() override;

protected:
  // A message larger than the reference box (57 letters by 14 lines) is shown from the buffer
  // in a scrolling text display of that size instead of a label; the label is then null.
  Label* message_label() const { return message_label_; }
  Fl_Text_Buffer& message_buffer() { return message_buffer_; }

private:
  void choose(int n);

  Fl_Text_Buffer& message_buffer_;
  Fl_Text_Display* message_display_ = nullptr;
  int* result_;
  Label* icon_label_ = nullptr;
  Label* message_label_ = nullptr;
  std::array<Button*, 3> buttons_{};
};

}  // namespace valnor
