#include "talvero_gui/ledger/print_account_sheets_dialogue.h"

#include "support/pdf_checks.h"
#include "talvero_gui/ledger/journal_views_fixture.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/windows/modal_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace valnor {
namespace {

const char* const dialogue_title = "Talvero - Firma - Udskriv kontokort fra-til";

// What the user types into the dialogue's fields; an empty text leaves a field as it is.
struct Typed_fields {
  std::string from_account;
  std::string to_account;
  std::string from_date;
  std::string to_date;
  bool signed_amounts = false;
};

void type_fields(Print_account_sheets_dialogue& dialogue, const Typed_fields& fields) {
  const auto type = [](Generic_input_field& field, const std::string& text) {
    if (!text.empty()) testing::type_into(field, text);
  };
  type(dialogue.from_account_field(), fields.from_account);
  type(dialogue.to_account_field(), fields.to_account);
  type(dialogue.from_date_field(), fields.from_date);
  type(dialogue.to_date_field(), fields.to_date);
  if (fields.signed_amounts) testing::press_key(dialogue, FL_F + 12);
}

class Print_account_sheets_dialogue_test : public testing::Journal_views_test {
protected:
  void SetUp() override {
    Journal_views_test::SetUp();
    open_book_with();
  }

  // Runs the menu's dialogue as the main window does: the user fills the fields and prints,
  // then saves the printout as a PDF file, or cancels the print dialogue.
  void print_from_menu(const Typed_fields& fields, bool save = true) {
    const testing::Chosen_file chooser(pdf().string());
    const testing::Shown_boxes boxes;
    std::vector<std::string> typed;
    const testing::Modal_answers answers({
        {dialogue_title,
         [&fields, &typed](Fl_Window& window) {
           auto& dialogue = dynamic_cast<Print_account_sheets_dialogue&>(window);
           type_fields(dialogue, fields);
           typed = {dialogue.from_account_field().get_text(), dialogue.to_account_field().get_text(),
                    dialogue.from_date_field().get_text(), dialogue.to_date_field().get_text()};
           testing::click(*testing::find_button(dialogue, "Udskriv (Enter)"));
           // A printout that failed leaves the dialogue open: the test fails instead of waiting.
           if (dialogue.shown()) {
             ADD_FAILURE() << "the dialogue stayed open";
             dialogue.hide();
           }
         }},
        {"Talvero - udskrift", testing::clicking(save ? "Gem som PDF (Enter)" : "Fortryd (Esc)")},
    });
    const Installed_menu_dialogue* dialogue = installed_menu_dialogue(Command::print_account_sheets);
    ASSERT_NE(dialogue, nullptr);
    dialogue->run(host);
    EXPECT_EQ(answers.windows_answered(), 2u);
    EXPECT_EQ(boxes.titles(), std::vector<std::string>{}) << ::testing::PrintToString(typed);
  }

  // The dialogue on screen, outside a modal run, for the user to type into.
  Print_account_sheets_dialogue& show_dialogue() {
    const Modal_scope scope;
    dialogue_ = std::make_unique<Print_account_sheets_dialogue>(host.book(), dialogue_title);
    testing::show_and_wait(*dialogue_);
    return *dialogue_;
  }

  void TearDown() override {
    dialogue_.reset();
    Journal_views_test::TearDown();
  }

  std::filesystem::path pdf() const { return folder_ / "kontokort.pdf"; }

  // The accounts whose sheets the printout holds, in their order.
  std::vector<std::string> printed_accounts(const std::string& text) {
    std::vector<std::string> accounts;
    for (std::size_t at = text.find("Konto "); at != std::string::npos; at = text.find("Konto ", at + 1))
      accounts.push_back(text.substr(at + 6, 4));
    return accounts;
  }

  testing::Temporary_folder folder_;
  testing::Pdf_folder_scope last_folder_{folder_.path()};
  std::unique_ptr<Print_account_sheets_dialogue> dialogue_;
};

// With the fields as the dialogue opens, every posting account with entries is printed over
// the whole period, each sheet on pages of its own; accounts without entries are not. The
// debtor control account's sheet lists the invoice's entry.
TEST_F(Print_account_sheets_dialogue_test, prints_every_account_with_entries_over_the_period) {
  print_from_menu({});
  testing::expect_valid_pdf(pdf());
  const std::string text = testing::pdf_text(pdf());
  EXPECT_EQ(printed_accounts(text), (std::vector<std::string>{"1020", "2000", "3000", "5000", "5600"}));
  EXPECT_EQ(testing::pdf_info(pdf(), "Pages"), "5");
  for (const char* expected : {"Konto 1020: Andet salg", "2024-01-01 til 2024-12-31 Firma", "Side 1 af 1", "(debet)",
                               "Konto 5600: Debitorer", "Faktura 3", "1.775,50"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("bevægelse"), std::string::npos);
}

// A range, a period and the signed form: an account whose entries lie after the period has
// its headings and no rows.
TEST_F(Print_account_sheets_dialogue_test, prints_the_range_over_the_period_in_the_form_chosen) {
  print_from_menu({"2000", "3000", "2024-01-01", "2024-06-30", true});
  const std::string text = testing::pdf_text(pdf());
  EXPECT_EQ(printed_accounts(text), (std::vector<std::string>{"2000", "3000"}));
  for (const char* expected : {"Konto 2000: Varekøb", "2024-01-01 til 2024-06-30 Firma", "bevægelse", "Husleje februar"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("Varekøb"), text.rfind("Varekøb")) << "the purchase's sheet has its headings, no rows";
}

// Fields that cannot make a printout are refused before the print dialogue, with the box the
// user reads; the dialogue stays open with what was typed.
TEST_F(Print_account_sheets_dialogue_test, refuses_a_period_that_is_not_one_before_asking_for_a_printer) {
  struct Case {
    const char* what;
    std::string from;
    std::string to;
    std::string message;
  };
  const Case cases[] = {
      {"\"Fra dato\" after \"Til dato\"", "2024-07-01", "2024-06-30", "\"Fra dato\" er ikke valid"},
      {"no first day", "1. maj", "2024-06-30", "\"Fra dato\" er ikke valid"},
      {"no last day", "2024-01-01", "31/31", "\"Til dato\" er ikke valid"},
  };
  Print_account_sheets_dialogue& dialogue = show_dialogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Shown_boxes boxes;
    const testing::Modal_answers no_printer(std::map<std::string, std::string>{{"Talvero - udskrift", "Fortryd (Esc)"}});
    type_fields(dialogue, {"", "", c.from, c.to});
    testing::click(*testing::find_button(dialogue, "Udskriv (Enter)"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Kontokort kunne ikke udskrives");
    EXPECT_EQ(boxes.boxes[0].message, "Fejl ved udskrift af kontokort:\n" + c.message);
    EXPECT_FALSE(no_printer.answered()) << "the print dialogue was not opened";
    EXPECT_TRUE(dialogue.shown());
    EXPECT_EQ(dialogue.to_date_field().get_text(), c.to == "31/31" ? c.to : "2024-06-30");
  }
  EXPECT_FALSE(std::filesystem::exists(pdf()));
}

// "Fra konto" after "Til konto" selects no account: nothing is printed, and a file of the
// name chosen keeps what it held. Cancelling the print dialogue closes the dialogue.
TEST_F(Print_account_sheets_dialogue_test, an_empty_selection_prints_nothing_and_cancelling_closes) {
  testing::write_file(pdf(), "tidligere udskrift");
  Print_account_sheets_dialogue& dialogue = show_dialogue();
  type_fields(dialogue, {"6000", "1000", "", ""});
  {
    testing::Shown_boxes boxes;
    // "Filen … findes allerede": the user lets it be replaced.
    boxes.answers["Talvero"] = 2;
    const testing::Chosen_file chooser(pdf().string());
    const testing::Modal_answers save = testing::answer_modal_with("Gem som PDF (Enter)");
    testing::click(*testing::find_button(dialogue, "Udskriv (Enter)"));
    EXPECT_TRUE(save.answered());
    EXPECT_EQ(boxes.titles(), (std::vector<std::string>{"Talvero", "Kontokort kunne ikke udskrives"}));
    EXPECT_EQ(boxes.boxes.back().message, "Fejl ved udskrift af kontokort:\nIntet at udskrive");
  }
  EXPECT_EQ(testing::read_file(pdf()), "tidligere udskrift");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1) << "no file left behind";
  EXPECT_TRUE(dialogue.shown());

  const testing::Modal_answers cancel = testing::answer_modal_with("Fortryd (Esc)");
  testing::click(*testing::find_button(dialogue, "Udskriv (Enter)"));
  EXPECT_TRUE(cancel.answered());
  EXPECT_FALSE(dialogue.shown());
  EXPECT_EQ(testing::read_file(pdf()), "tidligere udskrift");
}

// The dialogue opens on the first and the last posting account and the book's period; every
// field takes what the user types, and the dialogue fits the screen at the largest text size.
TEST_F(Print_account_sheets_dialogue_test, opens_on_the_whole_chart_and_period_and_takes_typing) {
  for (const double zoom : {1.0, 1.4}) {
    SCOPED_TRACE(zoom);
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), zoom);
    Print_account_sheets_dialogue& dialogue = show_dialogue();
    EXPECT_STREQ(dialogue.label(), dialogue_title);
    EXPECT_EQ(dialogue.from_account_field().get_text(), "1000");
    EXPECT_EQ(dialogue.to_account_field().get_text(), "6000");
    EXPECT_EQ(dialogue.from_date_field().get_text(), "2024-01-01");
    EXPECT_EQ(dialogue.to_date_field().get_text(), "2024-12-31");
    EXPECT_EQ(dialogue.signed_box().value(), 0);
    type_fields(dialogue, {"1020", "5000", "2024-02-01", "2024-11-30", true});
    EXPECT_EQ(dialogue.from_account_field().get_text(), "1020");
    EXPECT_EQ(dialogue.to_account_field().get_text(), "5000");
    EXPECT_EQ(dialogue.from_date_field().get_text(), "2024-02-01");
    EXPECT_EQ(dialogue.to_date_field().get_text(), "2024-11-30");
    EXPECT_EQ(dialogue.signed_box().value(), 1);
    EXPECT_LE(dialogue.w(), 1280);
    testing::save_screenshot(dialogue, zoom == 1.0 ? "udskriv_kontokort" : "udskriv_kontokort_stor_tekst");
    testing::press_key(dialogue, FL_Escape);
    EXPECT_FALSE(dialogue.shown());
  }
}

// The bank's sheet holds entries of the largest amount the daybook takes and a balance beyond
// it; the printout the user asks for shows each whole.
class Print_large_account_sheets_test : public Print_account_sheets_dialogue_test {
protected:
  void SetUp() override {
    Journal_views_test::SetUp();
    open_book_with(testing::entries_with_the_largest_amounts());
  }
};

TEST_F(Print_large_account_sheets_test, prints_the_largest_amounts_and_balances_whole) {
  for (const bool signed_amounts : {false, true}) {
    SCOPED_TRACE(signed_amounts);
    std::filesystem::remove(pdf());
    print_from_menu({"5000", "6000", "", "", signed_amounts});
    const std::string text = testing::pdf_text(pdf());
    EXPECT_EQ(text.find('$'), std::string::npos) << text;
    const std::string sign = signed_amounts ? "-" : "";
    for (const std::string& amount : {std::string("9.999.999.999.999,99"), std::string("29.999.999.998.650,47"),
                                      sign + "29.999.999.999.999,97"})
      EXPECT_NE(text.find(amount), std::string::npos) << amount << "\n" << text;
  }
}

}  // namespace
}  // namespace valnor
