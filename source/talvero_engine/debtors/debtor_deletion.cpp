/*
 * Builds the confirmation texts for deleting customers or products, and deletes products one at a
 * time, collecting the book's refusals instead of stopping at the first.
 */
#include "talvero_engine/debtors/debtor_deletion.h"

#include <exception>

#include "platform/file_error_reason.h"
#include "talvero_engine/book/book.h"

namespace valnor {

namespace {

constexpr const char* question_start = "Bekræft sletning af:\n";

}  // namespace

std::string deletion_question(const std::vector<Customer>& customers) {
  std::string question = question_start;
  for (const Customer& customer : customers) question += customer.genvej + ", " + customer.navn + "\n";
  return question;
}

std::string deletion_question(const std::vector<Product>& products) {
  std::string question = question_start;
  for (const Product& product : products) question += product.genvej + ": " + product.tekst + "\n";
  return question;
}

std::vector<std::string> delete_each_product(Book& book, const std::vector<Product>& products) {
  std::vector<std::string> refusals;
  for (const Product& product : products) {
    // Catching inside the loop lets a refused product leave the rest to be tried; failure_text
    // turns the caught exception into the message that is returned.
    try {
      book.delete_products(product);
    } catch (const std::exception& error) {
      refusals.emplace_back(platform::failure_text(error));
    }
  }
  return refusals;
}

}  // namespace valnor
