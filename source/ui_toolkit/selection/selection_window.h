#pragma once
// The modal window that picks one thing from a selection table: the table over a row of
// buttons. OK, Enter and a double click choose the cursor row when the table allows it;
// Cancel and Escape leave the caller's result as it was.
//
// T is a Selection_table_base with a constructor (x, y, w, h, const T::Options&) and
// get_result(). The caller runs the window with the modal run:
//
//   Modal_scope scope;
//   Selection_window<Account_selection_table> window("Vælg konto", options, &result, {});
//   run_modal(window);

#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <string>
#include <utility>
#include <vector>

namespace valnor {

struct Print_option {
  bool with_print_button = false;
  // Lines over the printed table, on every page.
  std::vector<std::string> heading_lines;
};

template <class T>
class Selection_window : public Dialogue_window {
public:
  using Result = decltype(std::declval<const T&>().get_result());

  Selection_window(const std::string& title, const typename T::Options& options, Result* result,
                   const Print_option& print_option)
      : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height, true, title, -1.0),
        result_(result) {
    Callback& print_call = this->hold_callback([this] { print(); });
    Callback& cancel_call = this->hold_callback([this] { cancel(); });
    Callback& accept_call = this->hold_callback([this] { accept(); });
    const Ui_style& style = ui_style();
    const Area& area = inner_area();
    Place place;
    table_ = create<T>(&place, area.w, area.h - style.button_row_height, options);
    table_->on_activate = &accept_call;
    resizable(table_);

    Place button_place;
    Button_group* buttons = create_bottom_button_row(area, button_place);
    if (print_option.with_print_button) {
      create<Print_button>(&button_place, style.width_15, style.widget_height, &print_call);
      for (const std::string& line : print_option.heading_lines) table_->add_print_heading(line);
    }
    create<Cancel_button>(&button_place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
    create<OK_button>(&button_place, style.width_15, style.widget_height, &accept_call);
    buttons->end();
    end();
  }

  T& table() { return *table_; }

  // The table takes the keys as the window comes on screen.
  void show() override {
    Dialogue_window::show();
    table_->take_focus();
  }

  virtual void print() { table_->print(); }
  virtual void cancel() { hide(); }
  virtual void accept() {
    if (!table_->result_valid()) return;
    *result_ = table_->get_result();
    hide();
  }

private:
  T* table_ = nullptr;
  Result* result_;
};

}  // namespace valnor
