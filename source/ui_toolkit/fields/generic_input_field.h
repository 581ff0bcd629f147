#pragma once
// The base of every input field: a one-line entry that knows how to interpret its text.
//
// A field never refuses a keystroke; it judges the text (check), removes irrelevant
// differences (normalise), gives the canonical form (to_plain) and the form tables show
// (to_display). Views colour a field and rewrite it to its plain form with
// refresh_input_field, in the field's callback and before they read its value. Tables call the
// same operations on cell texts.

#include "ui_toolkit/windows/callbacks.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>

#include <string>

namespace valnor {

class Generic_input_field : public Fl_Group {
public:
  // The callback, when given, runs when an inner widget reports a change (for a text, when
  // the focus leaves the field after the text was changed).
  Generic_input_field(int x, int y, int w, int h, Callback* callback);

  virtual std::string get_text() const = 0;
  virtual void set_text(const std::string& text) = 0;
  virtual void clear() = 0;
  virtual bool is_valid() const;
  // Whether the text is valid for the field; any text is, unless a field says otherwise.
  virtual bool check(const std::string& text) const;
  virtual bool is_empty() const;
  virtual std::string normalised_text() const;
  virtual std::string normalise(const std::string& text) const;
  virtual std::string plain_text() const;
  virtual std::string to_plain(const std::string& text) const;
  virtual std::string display_text() const;
  virtual std::string to_display(const std::string& text) const;
  virtual void set_colour(Fl_Color colour);
  virtual void set_read_only(bool read_only) = 0;
  // Runs the caller's callback, if the field was given one.
  virtual void do_callback();

protected:
  // What inner widgets call when they report a change.
  Callback do_callback_call;
};

// Colours the field by its state and rewrites a valid text to its plain form: empty and
// valid texts get the normal background, any other the invalid one. A null field is a broken
// contract.
void refresh_input_field(Generic_input_field* field);

}  // namespace valnor
