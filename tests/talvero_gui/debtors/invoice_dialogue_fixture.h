#pragma once
// The invoice dialogues on a book of 2024 with debtor accounting, the customers Hansen and
// Jensen and the products "timer" (hours with VAT) and "gebyr" (a fee without), shown without
// their modal loop so that the test acts as the user between its steps. The voucher-files
// dialogue is a stand-in that attaches the files the test names.

#include "gui_support/dialogue_answers.h"
#include "gui_support/gestures.h"
#include "gui_support/pixels.h"
#include "support/pdf_checks.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/invoicing/invoice_test_support.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_gui/debtors/customer_display_and_input.h"
#include "talvero_gui/debtors/invoice_dialogue_base.h"
#include "talvero_gui/debtors/invoice_item_dialogue.h"
#include "talvero_gui/debtors/invoice_item_table.h"
#include "talvero_gui/debtors/product_display_and_input.h"
#include "talvero_gui/view_test.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace valnor::testing {

// The day the new invoices are written.
inline const Simple_date invoice_day(2024, 3, 11);

// Types into a field as a user does: into its input, and out of it with Tab, which reports
// the change. An empty text deletes what the field held.
inline void type_and_leave(Generic_input_field& field, const std::string& text) {
  click(field);
  Fl_Input* input = find_widget<Fl_Input>(field);
  type_into(input ? static_cast<Fl_Widget&>(*input) : static_cast<Fl_Widget&>(field), text);
  if (text.empty()) press_key(*field.top_window(), FL_BackSpace);
  press_key(*field.top_window(), FL_Tab);
}

// What the user writes in the line dialogue: a product's shortcut, and then, when given, a
// text, a quantity or a price; an empty shortcut writes a line of text.
struct Typed_line {
  std::string product;
  std::string text;
  std::string quantity;
  std::string price;
};

inline void write_line(Invoice_item_dialogue& dialogue, const Typed_line& line) {
  if (!line.product.empty()) type_and_leave(dialogue.product_field(), line.product);
  if (!line.text.empty()) type_and_leave(dialogue.text_field(), line.text);
  if (!line.quantity.empty()) type_and_leave(dialogue.quantity_field(), line.quantity);
  if (!line.price.empty()) type_and_leave(dialogue.price_field(), line.price);
}

class Invoice_dialogue_test : public View_test {
protected:
  void SetUp() override {
    View_test::SetUp();
    // The invoices are dated in 2024, long before the test runs.
    temporary_settings.allow_old_vouchers = true;
    install_voucher_files_dialogue(
        [this](Book&, Daybook_vouchers* list, const Transaction_or_invoice_number& number, Voucher_files_owner) {
          ++voucher_dialogues;
          for (const std::filesystem::path& file : files_to_attach) list->add(number, file);
          files_to_attach.clear();
        });
  }

  void TearDown() override {
    dialogue_.reset();
    install_voucher_files_dialogue({});
    View_test::TearDown();
  }

  Book& open_invoice_book() { return open_new_book("Firma", invoice_book_content()); }
  Book& book() { return host.book(); }

  // Builds the dialogue as its menu item does, and shows it.
  template <class Dialogue, class... Arguments>
  Dialogue& open_dialogue(Arguments&&... arguments) {
    dialogue_.reset();
    {
      const Modal_scope scope;
      dialogue_ = std::make_unique<Dialogue>(std::forward<Arguments>(arguments)...);
    }
    show_and_wait(*dialogue_);
    return static_cast<Dialogue&>(*dialogue_);
  }

  Invoice_dialogue_base& dialogue() { return *dialogue_; }

  // Names the customer in the customer field.
  void choose_customer(const std::string& typed) { type_and_leave(dialogue().customer_field(), typed); }

  // "Tilføj post (F3)" with the line written in the line dialogue and saved.
  void add_line(const Typed_line& line) {
    Modal_answers answers([&line](Fl_Window& window) {
      write_line(dynamic_cast<Invoice_item_dialogue&>(window), line);
      click_button_or_close(window, "&Gem");
    });
    press_key(dialogue(), FL_F + 3);
    EXPECT_TRUE(answers.answered());
  }

  // The four totals as shown: subject to VAT, VAT, VAT-free, total.
  std::vector<std::string> totals() {
    std::vector<std::string> texts;
    for (int index = 0; index < 4; ++index) {
      const char* label = dialogue().total_display(index).label();
      texts.push_back(label ? label : "");
    }
    return texts;
  }

  // The lines' table as shown, each row's cells joined by "|".
  std::vector<std::string> lines() {
    std::vector<std::string> rows;
    const Invoice_item_table& table = dialogue().line_table();
    for (int row = 0; row < table.number_rows(); ++row) {
      std::string text;
      for (int column = 0; column < table.number_columns(); ++column)
        text += (column ? "|" : "") + table.get_plain_text(row, column);
      rows.push_back(text);
    }
    return rows;
  }

  // A file of the user's that the voucher-files dialogue attaches.
  std::filesystem::path source(const std::string& name) {
    write_file(sources / name, pdf_bytes);
    return sources / name;
  }

  // The journal's comments on invoices, as "F1 udstedt til …".
  std::vector<std::string> invoice_comments() {
    std::vector<std::string> texts;
    for (const Journal_entry& entry : book().journal().entries())
      if (entry.is_comment() && entry.transaction.is_invoice())
        texts.push_back(entry.transaction.to_text() + " " + entry.text);
    return texts;
  }

  Program_temporary_folder temporary;
  Temporary_folder sources;
  std::vector<std::filesystem::path> files_to_attach;
  int voucher_dialogues = 0;

private:
  std::unique_ptr<Invoice_dialogue_base> dialogue_;
};

}  // namespace valnor::testing
