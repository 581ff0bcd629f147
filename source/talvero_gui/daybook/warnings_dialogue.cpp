/*
 * Builds and runs the modal dialogue that lists the posting check's warnings in a wrapping text
 * display above two buttons. The accept button sets the caller's flag to true and hides the
 * window; cancel only hides it. run_warnings_dialogue opens a modal scope and runs the dialogue on
 * its own stack, so the caller reads the flag once it returns.
 */
#include "talvero_gui/daybook/warnings_dialogue.h"

#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

namespace valnor {

Warnings_dialogue::Warnings_dialogue(const std::string& warnings, bool* go_on)
    : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height, true,
                      "Talvero fandt mulige fejltagelser i kassekladden", -1.0),
      go_on_(go_on) {
  Callback& accept_call = hold_callback([this] {
    *go_on_ = true;
    hide();
  });
  Callback& cancel_call = hold_callback([this] { hide(); });
  *go_on_ = false;
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // The list takes all the room above the buttons.
  display_ = add_widget<Fl_Text_Display>(area.x, area.y, area.w, area.h - style.widget_height - style.gap);
  Fl_Text_Buffer& buffer = hold_text_buffer();
  buffer.text(warnings.c_str());
  display_->buffer(buffer);
  display_->color(rgb_to_fl_color(style.background2));
  display_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  Place place;
  place.y = area.y + area.h - style.widget_height;
  create<Button>(&place, style.width_40, style.widget_height, "&Ja, det er meningen!", &accept_call);
  create<Cancel_button>(&place, style.width_40, style.widget_height, "Hov - det er en fejl! (Esc)", &cancel_call);
  // Only the text display grows on resize; the buttons keep their size.
  resizable(display_);
  end();
}

Warnings_dialogue::~Warnings_dialogue() = default;

void run_warnings_dialogue(const std::string& warnings, bool& go_on) {
  const Modal_scope scope;
  Warnings_dialogue dialogue(warnings, &go_on);
  run_modal(dialogue);
}

}  // namespace valnor
