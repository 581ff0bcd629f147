#pragma once
// A choice list whose entries each carry a value of an enumeration: the sort orders of the
// journal and of the invoices. It shows no label; add_widget gives it the style's text font.

#include "core/checks.h"
#include "ui_toolkit/windows/callbacks.h"

#include <FL/Fl_Choice.H>

#include <algorithm>
#include <string>
#include <vector>

namespace valnor {

template <class E>
class Dropdown_selector : public Fl_Choice {
public:
  // The action, when given, runs on every change of the choice and must outlive the list.
  Dropdown_selector(int x, int y, int w, int h, Callback* action) : Fl_Choice(x, y, w, h) {
    set_callback(*this, action);
    when(FL_WHEN_CHANGED);
  }

  // An entry at the end. "/", "_" and "\" are shown as they are; "&" marks the Alt letter, as
  // in every caption.
  void add_entry(const std::string& text, E value) {
    std::string shown;
    for (const char c : text) {
      if (c == '/' || c == '_' || c == '\\') shown += '\\';
      shown += c;
    }
    add(shown.c_str());
    values_.push_back(value);
    if (Fl_Choice::value() < 0) Fl_Choice::value(0);
  }

  // The value of the chosen entry; a list without entries is a broken contract.
  E chosen() const {
    check_precondition(!values_.empty(), "Dropdown_selector::chosen", "!values_.empty()");
    return values_[static_cast<std::size_t>(std::max(Fl_Choice::value(), 0))];
  }

  // Chooses the first entry with the value, without running the action; a value without an
  // entry leaves the choice as it was.
  void choose(E value) {
    const auto found = std::find(values_.begin(), values_.end(), value);
    if (found != values_.end()) Fl_Choice::value(static_cast<int>(found - values_.begin()));
  }

private:
  std::vector<E> values_;
};

}  // namespace valnor
