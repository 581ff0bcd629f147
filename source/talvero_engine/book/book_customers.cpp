/*
 * Edits the book's customer and product lists, each edit staged in a Change that keeps the members
 * it touches and is committed only after the files are written, so that a failed save puts memory
 * back as it was. Adding, renaming and deleting customers also leaves a comment on the journal for
 * the whole book. Product edits touch only the product list and the master data. Where a check
 * needs nothing from the edited list, it runs before the Change begins and a refusal writes
 * nothing.
 */
#include "talvero_engine/book/book.h"

#include <algorithm>
#include <stdexcept>

#include "core/checks.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book_change.h"
#include "talvero_engine/book/book_lookups.h"

namespace valnor {

namespace {

// A default-constructed number, used as the target of comments that concern the whole book rather
// than one transaction or invoice.
const Transaction_or_invoice_number whole_book;

// Refuses a product whose shortcut (genvej) is empty; the callers run it before their Change, so a
// refusal keeps and writes nothing.
void refuse_empty_shortcut(const Product& product) {
  if (product.genvej.empty()) throw std::runtime_error("Varen skal have et navn");
}

}  // namespace

void Book::add_customer(const Customer& customer) {
  add_customers({customer});
}

// The comments stay in memory only with the customers, so that a failed save leaves no note
// of a change that never happened.
void Book::add_customers(const std::vector<Customer>& new_customers) {
  check_precondition(is_valid(), "add_customers", "is_valid()");
  check_not_read_only();
  Change change(*this);
  change.keep(customers_);
  change.keep(journal_);
  for (const Customer& customer : new_customers) customers_.add_or_update(customer, false);
  // All customers are in the list before any comment is made, and both files are written before
  // the commit.
  for (const Customer& customer : new_customers)
    journal_.add_comment(Message_builder() << "Ny kunde '" << customer.navn << "'", whole_book);
  save(customers_);
  save_with_master_data(journal_);
  change.commit();
}

void Book::update_customer(const Customer& customer) {
  check_precondition(is_valid(), "update_customer", "is_valid()");
  check_precondition(!customer.internal_uuid.empty(), "update_customer", "!customer.internal_uuid.empty()");
  check_precondition(customers_.uuid_exists(customer.internal_uuid), "update_customer",
                     "customers.uuid_exists ( customer.internal_uuid )");
  check_not_read_only();
  // Read before add_or_update replaces the record, because the old name decides whether a rename
  // comment is due and goes into its text.
  const std::string old_name = customers_.customer_name(customer.internal_uuid);
  Change change(*this);
  change.keep(customers_);
  customers_.add_or_update(customer, true);
  save(customers_);
  // The journal joins the change only when the name differs; edits of other fields leave it unkept
  // and unwritten.
  if (customer.navn != old_name) {
    change.keep(journal_);
    journal_.add_comment(Message_builder() << "Kunde '" << old_name << "'->'" << customer.navn << "'", whole_book);
    save(journal_);
  }
  // The master data are written whether or not the name changed.
  save(metadata_);
  change.commit();
}

void Book::delete_customers(const std::vector<Customer>& doomed) {
  check_precondition(is_valid(), "delete_customers", "is_valid()");
  check_not_read_only();
  // Every customer is checked before anything changes, so one invoiced customer refuses the whole
  // batch: deleting A and B, where only B has an invoice, deletes neither.
  for (const Customer& customer : doomed) {
    const bool invoiced = std::any_of(invoices_.begin(), invoices_.end(), [&](const auto& numbered) {
      return numbered.second.customer_uuid == customer.internal_uuid;
    });
    if (invoiced)
      throw std::runtime_error(Message_builder()
                               << "Kunde '" << customer.navn
                               << "' kan ikke slettes, da der er registreret fakturaer hørende til denne kunde");
  }
  Change change(*this);
  change.keep(customers_);
  change.keep(journal_);
  for (const Customer& customer : doomed) {
    customers_.erase_by_uuid(customer.internal_uuid);
    journal_.add_comment(Message_builder() << "Slettet kunde '" << customer.navn << "'", whole_book);
  }
  save(customers_);
  save_with_master_data(journal_);
  change.commit();
}

void Book::add_product(const Product& product) {
  check_precondition(is_valid(), "add_product", "is_valid()");
  check_not_read_only();
  refuse_empty_shortcut(product);
  // Compared against the full list, so the new product must not clash with any existing one.
  check_new_product(products_, product);
  Change change(*this);
  change.keep(products_);
  products_.push_back(product);
  save_with_master_data(products_);
  change.commit();
}

void Book::update_product(const Product& product) {
  check_precondition(is_valid(), "update_product", "is_valid()");
  check_not_read_only();
  refuse_empty_shortcut(product);
  Change change(*this);
  change.keep(products_);
  // The product leaves its place and is appended at the end, so an update moves it to the back of
  // the list.
  products_.erase(find_product_by_uuid(products_, product));
  // The product's own shortcut is out of the list now, so keeping it is no clash.
  check_new_product(products_, product);
  products_.push_back(product);
  save_with_master_data(products_);
  change.commit();
}

void Book::delete_products(const Product& product) {
  check_precondition(is_valid(), "delete_products", "is_valid()");
  check_not_read_only();
  // Looked up by uuid only; an unknown uuid throws before any Change, so nothing is kept or
  // written.
  const auto found =
      std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.uuid == product.uuid; });
  if (found == products_.end()) throw std::runtime_error("Intern fejl: vare ikke fundet");
  Change change(*this);
  change.keep(products_);
  products_.erase(found);
  save_with_master_data(products_);
  change.commit();
}

}  // namespace valnor
