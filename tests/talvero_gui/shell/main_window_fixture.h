#pragma once
// The main window as start-up builds it, over a data folder of the test's own, with stand-ins
// for the views that the view libraries build.

#include "book_dialogue_fixture.h"
#include "core/sentinel.h"
#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "support/environment_scope.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_gui/shell/edit_zoom_level_dialogue.h"
#include "talvero_gui/shell/talvero_main_window.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dispatch/deferred_calls.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/panel.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace valnor::testing {

// A view of a library that is not there: it shows its kind and counts its printouts.
class Stand_in_panel : public Panel {
public:
  explicit Stand_in_panel(Now_showing_type kind) {
    add_widget<Label>(inner_area().x, inner_area().y, inner_area().w, ui_style().widget_height,
                      "Visning: " + std::string(now_showing_text(kind)));
    end();
  }
  void print() override { ++prints; }

  static inline int prints = 0;
};

// The daybook's stand-in: one line whose text the user types, handed to the book as the only
// daybook line when the view is left, as the real daybook hands over a changed table of a
// writable book and tells its refusal in the daybook's words.
class Stand_in_daybook_panel : public Panel {
public:
  explicit Stand_in_daybook_panel(Book& book) : book_(book) {
    text_ = add_widget<Fl_Input>(inner_area().x, inner_area().y, inner_area().w, ui_style().widget_height);
    if (!book.daybook().empty()) text_->value(book.daybook().front().tekst.c_str());
    end();
  }

  void save_before_leaving() override {
    if (book_.read_only() || book_.closed() || !text_->changed()) return;
    Daybook_entry line;
    line.bilag = "1";
    line.dato = "2024-03-01";
    line.tekst = text_->value();
    try {
      book_.update_daybook({line});
    } catch (const std::exception& error) {
      throw not_saved("Fejl ved gemning af kassekladde",
                      std::string("Fejl ved gemning af kassekladde:\n") + error.what() +
                          "\n\nKassekladden vises fortsat med alle linjer. Afhjælp fejlen, og prøv igen.");
    }
    text_->clear_changed();
  }

  // As the real daybook gives its table the keys.
  void focus_when_shown() override { text_->take_focus(); }

  Fl_Input& text() { return *text_; }

private:
  Book& book_;
  Fl_Input* text_;
};

inline const char* const argv_of_test[] = {"talvero", nullptr};

class Main_window_test : public Gui_test {
protected:
  void SetUp() override {
    Gui_test::SetUp();
    // As start-up does: background tasks wake the event loop through FLTK's lock.
    static const bool locked = Fl::lock() == 0;
    ASSERT_TRUE(locked);
    install_stand_in_views();
  }

  void TearDown() override {
    // A view change that a command left for later must not outlive the window.
    bool queue_ran = false;
    dispatch_later([&queue_ran] { queue_ran = true; });
    EXPECT_TRUE(run_until([&queue_ran] { return queue_ran; }));
    window_.reset();
    for (const Now_showing_type kind : book_view_kinds) install_view(kind, {});
    Gui_test::TearDown();
  }

  // Every view but the book list, with the daybook's stand-in.
  static void install_stand_in_views() {
    for (const Now_showing_type kind : book_view_kinds)
      install_view(kind, [kind](View_host&) -> Panel* { return new Stand_in_panel(kind); });
    install_view(Now_showing_type::daybook,
                 [](View_host& host) -> Panel* { return new Stand_in_daybook_panel(host.book()); });
  }

  Talvero_main_window& window() {
    if (!window_)
      window_ = std::make_unique<Talvero_main_window>(installation_, Talvero_user_files(data_folder_),
                                                      backup_settings_, temporary_settings_, "Talvero test/1", 1,
                                                      const_cast<char**>(argv_of_test));
    return *window_;
  }

  // A new book in the data folder, made and closed again as another window would.
  void create_book(const std::string& name) {
    Talvero_user_files user_files(data_folder_);
    new_standard_book(user_files, backup_settings_, temporary_settings_, name);
  }

  // A new book, open in the window.
  Book& open_new_book(const std::string& name) {
    create_book(name);
    return open_book(name);
  }

  // An existing book, opened by name as the book list opens it.
  Book& open_book(const std::string& name) {
    window().book() = Book(&window().user_files(), &backup_settings_, &temporary_settings_, name);
    return window().book();
  }

  // A new book of 2024 with the content given, open in the shown window on its daybook.
  Book& open_new_book_with(const std::string& name, const Book_content& content) {
    window().book() = Book(&window().user_files(), &backup_settings_, &temporary_settings_, name, period_start,
                           period_end, content.chart, content.vat_codes, content.daybook, content.customers,
                           content.products, content.invoices, content.debtor_settings, content.company_information);
    show_and_wait(window());
    window().show_daybook();
    return window().book();
  }

  // The item of the menu bar, as "Menu/Item", chosen as the user chooses it: it is there and
  // active.
  void choose(const char* path) {
    Fl_Menu_Bar& bar = *window().menu_bar();
    const Fl_Menu_Item* item = bar.find_item(path);
    ASSERT_NE(item, nullptr) << path;
    ASSERT_TRUE(item->active()) << path;
    bar.picked(item);
  }

  Stand_in_daybook_panel& daybook_panel() {
    auto* panel = dynamic_cast<Stand_in_daybook_panel*>(window().shown_panel());
    EXPECT_NE(panel, nullptr) << "kassekladden vises ikke";
    return *panel;
  }

  static std::filesystem::path resources() { return VALNOR_RESOURCES_DIR; }
  const std::filesystem::path& data_folder() const { return data_folder_; }
  std::filesystem::path upload_folder() const { return data_folder_ / "up"; }
  // No other copy holds the remote backup's authority: a window built afterwards takes it and
  // starts its worker.
  void free_upload_authority() { upload_authority_.lock = Sentinel(); }

private:
  // Another running copy holds the remote backup's authority, so this window queues jobs
  // but never talks to a server.
  struct Upload_authority_elsewhere {
    explicit Upload_authority_elsewhere(const std::filesystem::path& data_folder) {
      std::filesystem::create_directories(data_folder / "up");
      lock = Sentinel(data_folder / "up" / "owner", 1);
    }
    Sentinel lock;
  };

  Temporary_folder root_;
  std::filesystem::path data_folder_ = root_ / "Talvero";
  // Where backups stamp the books' master data, as start-up makes it.
  Program_temporary_folder temporary_folder_;
  // A backup service is configured, as for the program's own test, so the window starts the
  // uploader; a test of the program without one sets the host empty before the window is
  // built.
  Environment_scope backup_host_{"TALVERO_BACKUP_CONFIG_HOST", "127.0.0.1"};
  Environment_scope backup_port_{"TALVERO_BACKUP_CONFIG_PORT", "9"};
  Upload_authority_elsewhere upload_authority_{data_folder_};
  Installation installation_{(resources().parent_path() / "talvero").string(), data_folder_};
  Backup_settings backup_settings_;
  Temporary_settings temporary_settings_;
  std::unique_ptr<Talvero_main_window> window_;
};

// Answers the text-size dialogue with the size of the label.
inline Modal_answers choose_text_size(const std::string& label) {
  return Modal_answers([label](Fl_Window& window) {
    auto& dialogue = dynamic_cast<Edit_zoom_level_dialogue&>(window);
    for (Zoom_option& option : dialogue.options())
      if (option.label == label) click(*option.button);
    click(*find_button(dialogue, "&Gem"));
  });
}

// The items of the menu bar that are active, as "Menu > Item" (and "Menu > Submenu > Item").
inline std::vector<std::string> active_menu_items(const Fl_Menu_Bar& bar) {
  std::vector<std::string> active;
  std::vector<std::string> path;
  const Fl_Menu_Item* items = bar.menu();
  for (int index = 0; index < bar.size(); ++index) {
    const Fl_Menu_Item& item = items[index];
    if (!item.label()) {
      if (!path.empty()) path.pop_back();
      continue;
    }
    std::string name;
    for (const std::string& part : path) name += part + " > ";
    name += item.label();
    if (item.submenu())
      path.push_back(item.label());
    else if (item.active())
      active.push_back(name);
  }
  return active;
}

}  // namespace valnor::testing
