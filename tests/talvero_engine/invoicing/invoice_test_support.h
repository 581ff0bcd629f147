#pragma once
// A book with debtor accounting, customers and products for the invoice tests, drafts written
// from its products, and answers to the questions the invoice steps ask.

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/invoicing/invoice_checks.h"
#include "talvero_engine/invoicing/invoice_draft.h"

namespace valnor::testing {

inline Customer customer(const std::string& uuid, const std::string& shortcut, const std::string& name) {
  Customer customer;
  customer.internal_uuid = uuid;
  customer.genvej = shortcut;
  customer.navn = name;
  return customer;
}

inline Customer hansen() {
  Customer hansen = customer("c0ffee00-0000-4000-8000-000000000001", "hansen", "Hansen ApS");
  hansen.adresse1 = "Havnegade 4";
  hansen.adresse2 = "8000 Aarhus C";
  return hansen;
}

inline Customer jensen() { return customer("c0ffee00-0000-4000-8000-000000000002", "jensen", "Jensen & Søn"); }

inline Product product(const std::string& shortcut, const std::string& text, const std::string& price,
                       const std::string& unit, int account, const std::string& vat_code) {
  Product product;
  product.uuid = "vare-" + shortcut;
  product.genvej = shortcut;
  product.tekst = text;
  product.enhedspris = Money(std::string_view(price));
  product.enhed = unit;
  product.konto = Account_number(account);
  product.momskode = vat_code;
  return product;
}

// Hours of consulting with VAT, and a VAT-free fee without a unit; 1100 and 1130 are income
// accounts of the standard chart, whose VAT codes S25 (25 % on 5810) and SFRI (0 %) are the
// installation's.
inline Product consulting() { return product("timer", "Konsulenttimer", "850,00", "timer", 1100, "S25"); }
inline Product fee() { return product("gebyr", "Administrationsgebyr", "200,00", "", 1130, ""); }

inline Company_information nord_company() {
  Company_information company;
  company.set("firmanavn", "Nord Rådgivning");
  company.set("firmaadr", "Strandvejen 1, 2900 Hellerup");
  company.set("cvr", "12345678");
  company.set("firmabankreg", "1234");
  company.set("firmabankkonto", "0001234567");
  company.set("respit", "8");
  return company;
}

// Debtor accounting on from invoice F1, with Hansen and Jensen, the two products and the
// company Nord.
inline Book_content invoice_book_content(Invoice_number first = Invoice_number(1)) {
  Book_content content;
  content.customers.add_or_update(hansen(), false);
  content.customers.add_or_update(jensen(), false);
  content.products = {consulting(), fee()};
  content.debtor_settings = Debtor_settings{true, Account_number(5220), first};
  content.company_information = nord_company();
  return content;
}

// The line a user writes from a product, with a quantity where it has a unit.
inline Invoice_item item(const Book& book, const Product& product, double quantity = 1.0) {
  Invoice_item line;
  line.set_product(product, book.chart_of_accounts());
  if (product.has_unit()) {
    line.quantity = non_negative_double(quantity);
    line.update_line_total();
  }
  return line;
}

// An invoice to Hansen of two hours' consulting and the fee, dated and due in March 2024,
// calculated.
inline Invoice_draft hansen_draft(const Book& book, Invoice_number number = Invoice_number(1)) {
  Invoice_draft draft;
  draft.invoice_number = number;
  draft.customer = hansen();
  draft.invoice_date = Simple_date(2024, 3, 11);
  draft.due_date = Simple_date(2024, 3, 19);
  draft.items = {item(book, consulting(), 2), item(book, fee())};
  draft.recalculate(book);
  return draft;
}

// Records every question asked and answers them all alike.
struct Answers {
  bool confirm = true;
  std::vector<Invoice_question> asked;

  Confirm answer() {
    return [this](const Invoice_question& question) {
      asked.push_back(question);
      return confirm;
    };
  }
};

// A book of 2024 for invoices, with the program's temporary folder; every voucher date is
// accepted however old.
struct Invoice_book {
  Program_temporary_folder temporary;
  Book_environment environment;
  Book book;

  explicit Invoice_book(const Book_content& content = invoice_book_content(), Simple_date start = period_start,
                        Simple_date end = period_end)
      : book(environment.new_book("Faktura", content, start, end)) {
    environment.temporary_settings.allow_old_vouchers = true;
  }

  // Posts the draft's lines as an issued invoice, without voucher files.
  void post(const Invoice_draft& draft) {
    Daybook_vouchers none(temporary.path() / ("liste" + draft.invoice_number.to_text()),
                          temporary.path() / ("bilag" + draft.invoice_number.to_text()), 0);
    book.commit_invoice(draft.invoice(), draft.invoice_calculation.daybook_entries, none, true);
  }
};

}  // namespace valnor::testing
