/*
 * Default behaviour for input fields, built as a chain of virtual calls. normalised_text,
 * plain_text and display_text pass get_text through normalise, to_plain and to_display, and by
 * default each step falls back to the previous one. A derived field therefore overrides only the
 * steps it changes. refresh_input_field uses the chain to recolour and rewrite a field.
 */
#include "ui_toolkit/fields/generic_input_field.h"

#include "core/checks.h"
#include "ui_toolkit/style/ui_style.h"

namespace valnor {

Generic_input_field::Generic_input_field(int x, int y, int w, int h, Callback* callback)
    : Fl_Group(x, y, w, h), do_callback_call([this] { do_callback(); }) {
  // Keeps FLTK from calling the group's callback on its own, so it runs only through do_callback.
  when(FL_WHEN_NEVER);
  set_callback(*this, callback);
}

bool Generic_input_field::is_valid() const { return check(get_text()); }

bool Generic_input_field::check(const std::string&) const { return true; }

bool Generic_input_field::is_empty() const { return normalised_text().empty(); }

std::string Generic_input_field::normalised_text() const { return normalise(get_text()); }

std::string Generic_input_field::normalise(const std::string& text) const { return text; }

std::string Generic_input_field::plain_text() const { return to_plain(get_text()); }

std::string Generic_input_field::to_plain(const std::string& text) const { return normalise(text); }

std::string Generic_input_field::display_text() const { return to_display(get_text()); }

std::string Generic_input_field::to_display(const std::string& text) const { return to_plain(text); }

void Generic_input_field::set_colour(Fl_Color colour) { color(colour); }

void Generic_input_field::do_callback() {
  // A field made without a callback keeps FLTK's default callback, and that one is skipped rather
  // than run.
  if (callback() != Fl_Widget::default_callback) Fl_Group::do_callback();
}

void refresh_input_field(Generic_input_field* field) {
  check_precondition(field != nullptr, "refresh_input_field", "field != nullptr");
  const Ui_style& style = ui_style();
  Rgb background = style.normal_colours.background;
  // An empty text is left untouched and keeps the normal background.
  if (!field->get_text().empty()) {
    if (field->is_valid()) {
      // Rewriting a text that is already plain would drop the selection that Tab made in a
      // field the focus is just entering.
      const std::string plain = field->plain_text();
      if (plain != field->get_text()) field->set_text(plain);
    } else
      background = style.invalid_colours.background;
  }
  // Goes through the virtual set_colour, so a composite field can colour its inner part instead of
  // the group.
  field->set_colour(rgb_to_fl_color(background));
}

}  // namespace valnor
