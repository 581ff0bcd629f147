/*
 * Turns a Choice_dialogue into a wait box whose message ends with a line of animation. An FLTK
 * timeout moves that line on every 0.3 second. The timeout is added in the constructor and
 * re-armed by animate. It is removed in hide and again in the destructor, so it stops with the
 * window.
 */
#include "ui_toolkit/dialogues/wait_indicator_dialogue.h"

#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>

namespace valnor {

namespace {

constexpr double animation_seconds = 0.3;

Message_box wait_box(const std::string& title, const std::string& message, bool cancellable) {
  // Without cancelling, the only caption is empty, so the box has no button. The first frame shows
  // from the start.
  return {title, message + "\n" + wait_animation_frames[0], {cancellable ? "Afbryd (Esc)" : "", "", ""}, "i",
          {{0, 0, 0}, {255, 255, 255}}, -1.0};
}

void ignore_close(Fl_Widget*, void*) {}

}  // namespace

Wait_indicator_dialogue::Wait_indicator_dialogue(const std::string& title, const std::string& message,
                                                 bool cancellable)
    : Choice_dialogue(wait_box(title, message, cancellable), nullptr),
      message_(message),
      cancellable_(cancellable),
      animate_call([this] { animate(); }) {
  // Escape and the close box reach the window's callback, which would hide it.
  if (!cancellable_) callback(ignore_close);
  Fl::add_timeout(animation_seconds, timeout_trampoline, &animate_call);
}

Wait_indicator_dialogue::~Wait_indicator_dialogue() { Fl::remove_timeout(timeout_trampoline, &animate_call); }

int Wait_indicator_dialogue::handle(int event) {
  // Escape is consumed here before it reaches Fl_Window::handle.
  if (!cancellable_ && event == FL_KEYDOWN && Fl::event_key() == FL_Escape) return 1;
  return Fl_Window::handle(event);
}

void Wait_indicator_dialogue::hide() {
  Fl::remove_timeout(timeout_trampoline, &animate_call);
  Choice_dialogue::hide();
}

void Wait_indicator_dialogue::animate() {
  // The index wraps, so frame 8 is followed by frame 0.
  frame_ = (frame_ + 1) % static_cast<int>(wait_animation_frames.size());
  const std::string text = message_ + "\n" + wait_animation_frames[frame_];
  // A message too large for a label is shown in the text display; the animation goes there.
  if (message_label())
    message_label()->copy_label(text.c_str());
  else
    message_buffer().text(text.c_str());
  Fl::repeat_timeout(animation_seconds, timeout_trampoline, &animate_call);
}

}  // namespace valnor
