#pragma once
// The daybook view in the main window's catalogue of views.

namespace valnor {

// Makes show_daybook build a Daybook_panel, and leaving the view save its lines.
void install_daybook_view();

}  // namespace valnor
