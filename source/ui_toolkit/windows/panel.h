#pragma once
// The base of every view that the main window shows in its client area.
//
// A view is built while the main window's client group is current; the panel stands at that
// group's top-left corner with the style's panel size, stays the current group while the
// view adds its widgets (Place and create<T>), and the view then calls end().

#include "ui_toolkit/windows/group_area.h"
#include "ui_toolkit/windows/tab_corrected_group.h"

namespace valnor {

class Panel : public Tab_corrected_group {
public:
  // No current group is a broken contract.
  Panel();

  // The panel less the style's margins.
  const Area& inner_area() const { return inner_area_; }

  // Prints the view's content; a view that can print overrides it.
  virtual void print();

private:
  explicit Panel(const Area& area);

  Area inner_area_;
};

}  // namespace valnor
