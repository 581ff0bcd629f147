#pragma once
// Deleting customers and products: the question asked first, and the deletion of several
// products one by one.

#include <string>
#include <vector>

#include "talvero_engine/records/customer.h"
#include "talvero_engine/records/product.h"

namespace valnor {

class Book;

// "Bekræft sletning af:\n" and a line "<genvej>, <navn>\n" per customer, in the order given.
std::string deletion_question(const std::vector<Customer>& customers);
// "Bekræft sletning af:\n" and a line "<genvej>: <tekst>\n" per product, in the order given.
std::string deletion_question(const std::vector<Product>& products);

// Deletes each product with a call of its own, so that one the book refuses leaves the others
// to be deleted. Returns the message of each refusal, in the order of the products; the view
// shows each as "Fejl ved sletning af vare:\n" followed by it.
std::vector<std::string> delete_each_product(Book& book, const std::vector<Product>& products);

}  // namespace valnor
