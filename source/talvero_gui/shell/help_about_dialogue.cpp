/*
 * An about window with one text display and two text buffers, both filled once in the constructor.
 * The two handlers only switch which buffer the display shows, so the texts are never rebuilt.
 */
#include "talvero_gui/shell/help_about_dialogue.h"

#include "talvero_gui/shell/about_texts.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

namespace valnor {

Help_about_dialogue::Help_about_dialogue(const Installation& installation)
    : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height, true, "Talvero - Om Talvero", -1.0),
      about_(hold_text_buffer()),
      history_(hold_text_buffer()) {
  Callback& about_call = hold_callback([this] { show_about_handler(); });
  Callback& history_call = hold_callback([this] { show_history_handler(); });
  Callback& close_call = hold_callback([this] { hide(); });
  // c_str() is read while the temporary string still lives, and the buffer keeps its own copy of
  // the text.
  about_.text(about_text(installation).c_str());
  history_.text(version_history_text(installation).c_str());
  const Ui_style& style = ui_style();
  const Area& area = inner_area();
  Place place;
  // Fills the inner area except the height kept for the bottom button row; as the resizable
  // widget, it takes any change in the window's size.
  display_ = create<Fl_Text_Display>(&place, area.w, area.h - style.button_row_height);
  resizable(display_);
  Place button_place;
  Button_group* buttons = create_bottom_button_row(area, button_place);
  create<Button>(&button_place, style.width_15, style.widget_height, "Om Talvero", &about_call);
  create<Button>(&button_place, style.width_15, style.widget_height, "Versionshistorik", &history_call);
  create<OK_button>(&button_place, style.width_15, style.widget_height, &close_call);
  buttons->end();
  end();
  // Called last because display_ is null until the display is created above.
  show_about_handler();
}

Help_about_dialogue::~Help_about_dialogue() = default;

void Help_about_dialogue::show_about_handler() { display_->buffer(about_); }

void Help_about_dialogue::show_history_handler() { display_->buffer(history_); }

}  // namespace valnor
