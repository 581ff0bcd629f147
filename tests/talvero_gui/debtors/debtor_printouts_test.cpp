// What each debtor view prints: its table under the view's own heading and the book's name,
// the heading naming what the view shows (the customer of the account sheet, the order of
// the invoice list).

#include "talvero_gui/debtors/customer_account_sheet_panel.h"
#include "talvero_gui/debtors/customers_panel.h"
#include "talvero_gui/debtors/invoices_panel.h"
#include "talvero_gui/debtors/products_panel.h"

#include "printing/pdf_printer.h"
#include "support/pdf_checks.h"
#include "gui_support/layout_checks.h"
#include "support/temporary_folder.h"
#include "talvero_gui/debtors/debtor_view_fixture.h"
#include "talvero_gui/shell/view_contexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::make_customer;
using testing::make_invoice;
using testing::make_product;
using Texts = std::vector<std::string>;

class Debtor_printouts_test : public testing::Debtor_view_test {
protected:
  // The lines of the view's printout saved as PDF, blank lines left out.
  Texts printed(Panel& view, const std::filesystem::path& pdf) {
    const testing::Chosen_file chooser(pdf.string());
    const testing::Modal_answers answer = testing::answer_modal_with("Gem som PDF (Enter)");
    view.print();
    EXPECT_TRUE(answer.answered());
    testing::expect_valid_pdf(pdf);
    Texts lines = testing::fixed_width_lines(pdf, mm_to_points(Pdf_geometry::a4(false).print_width_mm) / 132);
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    return lines;
  }
};

TEST_F(Debtor_printouts_test, each_view_prints_its_table_under_its_heading_and_the_books_name) {
  struct Case {
    Now_showing_type view;
    const char* file;
    std::string heading;
    std::string row;  // the start of a printed row
  };
  const Case cases[] = {
      {Now_showing_type::customers, "kunder.pdf", "Kundeliste", "ida"},
      {Now_showing_type::customer_account_sheet, "kundekonto.pdf", "Kundekonto: Ida Hansen", "2024-03-01"},
      {Now_showing_type::invoices, "fakturaer.pdf", "Fakturaer - ordnet efter kunde", "F1"},
      {Now_showing_type::products, "varer.pdf", "Varer", "Kaffe"},
  };
  open_debtor_book({make_customer("u-ida", "ida", "Ida Hansen")},
                   {make_invoice("u-ida", 1, testing::period_end, Money(1000))},
                   {{"F1", "2024-03-01", "Faktura F1", "F1", "1.000,00"}},
                   {make_product("p-kaffe", "Kaffe", "Kaffe, 1 kg", 1100)});
  host.contexts().invoices.sort_order = Invoice_order::customer;
  host.contexts().account_sheet_customer_id = "u-ida";
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const Texts lines = printed(show_view<Panel>(c.view), folder / c.file);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with(c.heading)) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Firma")) << lines[1];
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(c.row) != std::string::npos; }));
    leave_view();
  }
}

// A hundred and one unpaid invoices of the largest amount the daybook takes make a customer's
// balance of 16 digits: the lists and the customer's account sheet show every amount whole, and
// print it.
TEST_F(Debtor_printouts_test, the_largest_amounts_show_and_print_whole) {
  const std::string largest = "9.999.999.999.999,99";
  std::vector<Invoice> invoices;
  std::vector<testing::Invoice_posting> postings;
  for (int number = 1; number <= 101; ++number) {
    invoices.push_back(make_invoice("u-ida", number, testing::period_end, Money(largest)));
    const std::string invoice = "F" + std::to_string(number);
    postings.push_back({invoice, "2024-03-01", "Faktura " + invoice, invoice, largest});
  }
  open_debtor_book({make_customer("u-ida", "ida", "Ida Hansen")}, invoices, postings);
  host.contexts().account_sheet_customer_id = "u-ida";
  const testing::Temporary_folder folder;
  const testing::Pdf_folder_scope last_folder(folder.path());
  for (const Now_showing_type view :
       {Now_showing_type::customers, Now_showing_type::customer_account_sheet, Now_showing_type::invoices}) {
    SCOPED_TRACE(static_cast<int>(view));
    Panel& shown = show_view<Panel>(view);
    auto* table = testing::find_widget<Expanding_input_table>(shown);
    ASSERT_NE(table, nullptr);
    testing::expect_cells_whole(*table);
    const std::filesystem::path pdf = folder / ("udskrift" + std::to_string(static_cast<int>(view)) + ".pdf");
    printed(shown, pdf);
    const std::string text = testing::pdf_text(pdf);
    EXPECT_EQ(text.find('$'), std::string::npos) << text;
    EXPECT_NE(text.find(view == Now_showing_type::invoices ? largest : "1.009.999.999.999.998,99"), std::string::npos)
        << text;
    leave_view();
  }
}

}  // namespace
}  // namespace valnor
