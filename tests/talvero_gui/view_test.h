#pragma once
// A view's panel as the main window builds it, but alone in a bare window, over a small host
// of the test's own: the host holds the test's open book, its settings and the views'
// contexts, and keeps the requests for other views as text for the test to look at.

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "gui_support/layout_checks.h"
#include "gui_support/pixels.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/tables/expanding_input_table.h"
#include "ui_toolkit/windows/panel.h"
#include "ui_toolkit/windows/window.h"

#include <FL/Fl.H>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace valnor::testing {

class Test_view_host : public View_host {
public:
  Test_view_host(Book_environment& environment, const Installation& installation)
      : environment_(environment), installation_(&installation) {}

  Book& book() override { return book_; }
  Temporary_settings& temporary_settings() override { return environment_.temporary_settings; }
  const Installation& installation() const override { return *installation_; }
  const Erst_chart& erst_chart() const override { return erst_chart_; }
  Talvero_user_files& user_files() override { return environment_.user_files; }
  View_contexts& contexts() override { return contexts_; }
  Transaction_or_invoice_number voucher_to_show() const override { return voucher_to_show_; }
  void set_title(const std::string& title) override { this->title = title; }

  void show_account(Account_number account) override { requests.push_back("kontokort " + account.to_text()); }
  void show_daybook() override { requests.push_back("kassekladde"); }
  void show_journal(Transaction_or_invoice_number voucher) override {
    requests.push_back("posteringsjournal " + voucher.to_text());
  }
  void show_vouchers(Transaction_or_invoice_number voucher) override {
    requests.push_back("bilagsfiler " + voucher.to_text());
  }
  void show_invoice(Invoice_number invoice) override { requests.push_back("faktura " + invoice.to_text()); }
  void show_customer(std::string customer_id) override { requests.push_back("kunde " + customer_id); }
  void show_customer_account_sheet(std::string customer_id) override {
    requests.push_back("kundekonto " + customer_id);
  }
  void show_invoices_of_customer(std::string customer_id) override {
    requests.push_back("kundens fakturaer " + customer_id);
  }

  // Another installation from now on (one with charts of the test's own); it must outlive the
  // views shown.
  void use_installation(const Installation& installation) { installation_ = &installation; }

  // The book the views work on; the test opens it.
  Book book_;
  // The views asked for, in order, as "kontokort 1100", "kassekladde" and so on.
  std::vector<std::string> requests;
  // The voucher the posted voucher files view is built for, as the test sets it.
  Transaction_or_invoice_number voucher_to_show_;
  // The title the view set last.
  std::string title;
  // The authority's standard chart the views are given; the test puts one in.
  Erst_chart erst_chart_;

private:
  Book_environment& environment_;
  const Installation* installation_;
  View_contexts contexts_;
};

class View_test : public Gui_test, protected Book_environment {
protected:
  void TearDown() override {
    window_.reset();
    Gui_test::TearDown();
  }

  // A new book of 2024 over the standard chart, with the content, open in the host.
  Book& open_new_book(const std::string& name, const Book_content& content = {}) {
    { const Book made = new_book(name, content); }
    host.book_ = open(name);
    return host.book_;
  }

  // Builds the view in a bare window of the main window's client size, as the main window
  // builds it in its client area, shows it and lets it take the focus as it does there.
  template <class View>
  View& show_view(Now_showing_type kind) {
    window_.reset();
    const Ui_style& style = ui_style();
    window_ = std::make_unique<Window>(style.panel_width, style.panel_height, "");
    const View_builder* build = installed_view(kind);
    EXPECT_NE(build, nullptr) << "visningen er ikke installeret";
    panel_ = (*build)(host);
    window_->end();
    window_->resizable(panel_);
    show_and_wait(*window_);
    panel_->tell_when_shown();
    panel_->focus_when_shown();
    auto* view = dynamic_cast<View*>(panel_);
    EXPECT_NE(view, nullptr) << "visningen er ikke den ventede";
    return *view;
  }

  // As the main window leaves the view: the view hands its content to the book, then goes.
  // The book's refusal reaches the test, and the view then stays.
  void leave_view() {
    panel_->save_before_leaving();
    window_.reset();
    panel_ = nullptr;
  }

  // The table show builds, in a window 1083 and 1280 pixels wide at the normal and the largest
  // text size: no text is cut while a column keeps blank, and none below some 25 characters
  // where the table scrolls sideways. Each is kept as a screenshot named after the size.
  void expect_no_text_cut_beside_blank_at_every_size(const std::function<Expanding_input_table&()>& show,
                                                      const std::string& name) {
    for (const double zoom : {1.0, 1.4})
      for (const int width : {1083, 1280}) {
        SCOPED_TRACE(std::to_string(zoom) + " " + std::to_string(width));
        const Scoped_look_and_feel_change trying_out;
        rescale_ui_style(ui_style(), zoom);
        Expanding_input_table& table = show();
        window().size(width, window().h());
        Fl::flush();
        expect_no_text_cut_beside_blank(table);
        save_screenshot(window(), name + "_" + std::to_string(width) + (zoom == 1.0 ? "" : "_stor_tekst"));
      }
  }

  Window& window() { return *window_; }
  Panel& panel() { return *panel_; }

  Installation installation{(resources_folder().parent_path() / "talvero").string(), data.path()};
  Test_view_host host{*this, installation};

private:
  std::unique_ptr<Window> window_;
  Panel* panel_ = nullptr;
};

}  // namespace valnor::testing
