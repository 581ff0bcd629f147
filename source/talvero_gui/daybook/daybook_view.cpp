/*
 * Registers the daybook view: a factory that builds a Daybook_panel on the main window's book,
 * temporary settings and daybook context, and a leave action that saves the panel.
 */
#include "talvero_gui/daybook/daybook_view.h"

#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/shell/talvero_main_window.h"
#include "talvero_gui/shell/view_catalogue.h"

namespace valnor {

void install_daybook_view() {
  // The leave action's static_cast requires that it is only ever given a panel this factory built.
  install_view(Now_showing_type::daybook,
               {[](Talvero_main_window& window) -> Panel* {
                  return new Daybook_panel(window, window.book(), window.temporary_settings(),
                                           window.contexts().daybook);
                },
                [](Panel& panel) { static_cast<Daybook_panel&>(panel).save(); }});
}

}  // namespace valnor
