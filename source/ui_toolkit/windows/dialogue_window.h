#pragma once
// The base of the dialogues: a timed modal window with the inner area that its widgets are
// laid out in.
//
// A dialogue is built on its caller's stack and run there (modal_run.h):
//
//   Modal_scope scope;                        // no group is current while it is built
//   My_dialogue dialogue(..., &answer);       // builds its widgets, then end()
//   run_modal(dialogue);                      // returns when the dialogue hid itself
//   ... read answer ...
//
// The constructor leaves the window as the current group, so the derived dialogue creates
// its widgets with Place and create<T> (widgets/widget_factory.h) and then calls end().
// A derived dialogue overrides hide() or handle() where it needs to; hide() must end in
// Dialogue_window::hide() so the time-outs go with the window. The callbacks and text buffers
// it lends its widgets it holds through hold_callback and hold_text_buffer, so they outlive
// the widgets.

#include "ui_toolkit/windows/group_area.h"
#include "ui_toolkit/windows/timed_modal_window.h"
#include "ui_toolkit/windows/widget_resources.h"

#include <string>

namespace valnor {

class Dialogue_window : protected Widget_resources, public Timed_modal_window {
public:
  // With the background box the user can resize the window while the widgets keep their
  // size and place. A time-out of 0 or less means none. A size beyond the screen's work area
  // is cut to it, so no dialogue reaches past the screen; a dialogue whose widgets would not
  // fit then lays them out in the room it has (inner_area).
  Dialogue_window(int w, int h, bool with_background_box, const std::string& title, double timeout_seconds);
  // Silences the held callbacks before the widgets go.
  ~Dialogue_window() override;

  // A dialogue opens over the main window, on the screen it stands on (placed_over), each time
  // it is shown after being hidden; raised while it is on screen, it stays where it is.
  void show() override;

  // The window less the style's margins, in the window's own coordinates.
  const Area& inner_area() const { return inner_area_; }

protected:
  // For a dialogue that sizes itself to its content after it was built.
  void reset_inner_area();

private:
  Area inner_area_;
};

}  // namespace valnor
