#pragma once
// The wait box of a background task: a message over a small animation ".....Vent",
// "....Vent." …, and, when the user may cancel, the button "Afbryd (Esc)".
//
// The task runner runs it modally and hides it when the task is done. A cancellable
// indicator also hides on Escape, Enter and its button; the runner tells the task to stop
// when the indicator was hidden before the task ended. A non-cancellable one can be closed
// only by the runner: Escape and the close box do nothing.

#include "ui_toolkit/dialogues/choice_dialogue.h"

#include <array>
#include <string>

namespace valnor {

inline constexpr std::array<const char*, 9> wait_animation_frames{
    ".....Vent", "....Vent.", "...Vent..", "..Vent...", ".Vent....", "Vent.....", "ent.....V", "nt.....Ve", "t.....Ven"};

class Wait_indicator_dialogue : public Choice_dialogue {
public:
  Wait_indicator_dialogue(const std::string& title, const std::string& message, bool cancellable);
  ~Wait_indicator_dialogue() override;

  int handle(int event) override;
  void hide() override;

  // The next frame, every 0.3 second while the indicator is shown.
  virtual void animate();

  // Index of the frame shown.
  int frame() const { return frame_; }

private:
  std::string message_;
  bool cancellable_;
  int frame_ = 0;
  Callback animate_call;
};

}  // namespace valnor
