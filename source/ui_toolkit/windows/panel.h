#pragma once
// The base of every view that the main window shows in its client area.
//
// A view is built while the main window's client group is current; the panel stands at that
// group's top-left corner with the style's panel size, stays the current group while the
// view adds its widgets (Place and create<T>), and the view then calls end(). The callbacks
// and text buffers it lends its widgets it holds through hold_callback and hold_text_buffer,
// so they outlive the widgets.

#include "ui_toolkit/windows/group_area.h"
#include "ui_toolkit/windows/tab_corrected_group.h"
#include "ui_toolkit/windows/widget_resources.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace valnor {

class Panel : protected Widget_resources, public Tab_corrected_group {
public:
  // The book's refusal in the view's own words: the message for the error box, and its title.
  class not_saved : public std::runtime_error {
  public:
    not_saved(std::string title, const std::string& message)
        : std::runtime_error(message), title_(std::move(title)) {}
    const std::string& title() const { return title_; }

  private:
    std::string title_;
  };

  // No current group is a broken contract.
  Panel();
  // Silences the held callbacks before the widgets go.
  ~Panel() override;

  // The panel less the style's margins.
  const Area& inner_area() const { return inner_area_; }

  // Hands what the view holds that the book does not yet (the daybook's typed lines) to the
  // book before the view goes. It throws not_saved when the book refuses; the view then stays
  // on screen as it is. Most views hold nothing of the kind.
  virtual void save_before_leaving();
  // Once the view is on screen: a view whose table answers the keys at once gives it the
  // focus here.
  virtual void focus_when_shown();
  // Once the view is on screen under its window's title, before it takes the focus: what the
  // user must be told on arriving at it, in boxes that stand over the view. Most views tell
  // nothing.
  virtual void tell_when_shown();
  // Prints the view's content; a view that can print overrides it.
  virtual void print();

  // Alt and a letter reach the first of the view's own controls that answers them, in the
  // order the view built them, before the main window's menu; other events are the group's.
  int handle(int event) override;

private:
  explicit Panel(const Area& area);

  Area inner_area_;
};

}  // namespace valnor
