#pragma once
// A group in which the Tab key wraps around instead of leaving the group.

#include <FL/Fl_Group.H>

namespace valnor {

class Tab_corrected_group : public Fl_Group {
public:
  using Fl_Group::Fl_Group;

  // Tab past the last child gives the focus to the first child that takes it, Shift+Tab
  // before the first to the last; every other event is Fl_Group's.
  int handle(int event) override;
};

}  // namespace valnor
