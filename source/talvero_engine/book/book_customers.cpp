#include "talvero_engine/book/book.h"

#include <algorithm>
#include <stdexcept>

#include "core/checks.h"
#include "core/message_builder.h"
#include "talvero_engine/book/book_lookups.h"

namespace valnor {

namespace {

const Transaction_or_invoice_number whole_book;

void refuse_empty_shortcut(const Product& product) {
  if (product.genvej.empty()) throw std::runtime_error("Varen skal have et navn");
}

}  // namespace

void Book::add_customer(const Customer& customer) {
  add_customers({customer});
}

// The comments go into a copy of the journal, so that a failed save leaves no note of a
// change that never happened.
void Book::add_customers(const std::vector<Customer>& new_customers) {
  check_precondition(is_valid(), "add_customers", "is_valid()");
  check_not_read_only();
  Customer_register customers = customers_;
  for (const Customer& customer : new_customers) customers.add_or_update(customer, false);
  Journal journal = journal_;
  for (const Customer& customer : new_customers)
    journal.add_comment(Message_builder() << "Ny kunde '" << customer.navn << "'", whole_book);
  save(customers);
  save(journal);
  save(metadata_);
  customers_ = std::move(customers);
  journal_ = std::move(journal);
}

void Book::update_customer(const Customer& customer) {
  check_precondition(is_valid(), "update_customer", "is_valid()");
  check_precondition(!customer.internal_uuid.empty(), "update_customer", "!customer.internal_uuid.empty()");
  check_precondition(customers_.uuid_exists(customer.internal_uuid), "update_customer",
                     "customers.uuid_exists ( customer.internal_uuid )");
  check_not_read_only();
  const std::string old_name = customers_.customer_name(customer.internal_uuid);
  Customer_register customers = customers_;
  customers.add_or_update(customer, true);
  save(customers);
  Journal journal = journal_;
  const bool renamed = customer.navn != old_name;
  if (renamed) {
    journal.add_comment(Message_builder() << "Kunde '" << old_name << "'->'" << customer.navn << "'", whole_book);
    save(journal);
  }
  save(metadata_);
  customers_ = std::move(customers);
  if (renamed) journal_ = std::move(journal);
}

void Book::delete_customers(const std::vector<Customer>& doomed) {
  check_precondition(is_valid(), "delete_customers", "is_valid()");
  check_not_read_only();
  for (const Customer& customer : doomed) {
    const bool invoiced = std::any_of(invoices_.begin(), invoices_.end(), [&](const auto& numbered) {
      return numbered.second.customer_uuid == customer.internal_uuid;
    });
    if (invoiced)
      throw std::runtime_error(Message_builder()
                               << "Kunde '" << customer.navn
                               << "' kan ikke slettes, da der er registreret fakturaer hørende til denne kunde");
  }
  Customer_register customers = customers_;
  Journal journal = journal_;
  for (const Customer& customer : doomed) {
    customers.erase_by_uuid(customer.internal_uuid);
    journal.add_comment(Message_builder() << "Slettet kunde '" << customer.navn << "'", whole_book);
  }
  save(customers);
  save(journal);
  save(metadata_);
  customers_ = std::move(customers);
  journal_ = std::move(journal);
}

void Book::add_product(const Product& product) {
  check_precondition(is_valid(), "add_product", "is_valid()");
  check_not_read_only();
  refuse_empty_shortcut(product);
  check_new_product(products_, product);
  std::vector<Product> products = products_;
  products.push_back(product);
  save(products);
  save(metadata_);
  products_ = std::move(products);
}

void Book::update_product(const Product& product) {
  check_precondition(is_valid(), "update_product", "is_valid()");
  check_not_read_only();
  refuse_empty_shortcut(product);
  std::vector<Product> products = products_;
  products.erase(find_product_by_uuid(products, product));
  // The product's own shortcut is out of the list now, so keeping it is no clash.
  check_new_product(products, product);
  products.push_back(product);
  save(products);
  save(metadata_);
  products_ = std::move(products);
}

void Book::delete_products(const Product& product) {
  check_precondition(is_valid(), "delete_products", "is_valid()");
  check_not_read_only();
  std::vector<Product> products = products_;
  const auto found =
      std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.uuid == product.uuid; });
  if (found == products.end()) throw std::runtime_error("Intern fejl: vare ikke fundet");
  products.erase(found);
  save(products);
  save(metadata_);
  products_ = std::move(products);
}

}  // namespace valnor
