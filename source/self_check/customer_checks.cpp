#include "self_check/suites.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "core/csv.h"
#include "self_check/self_check.h"
#include "talvero_engine/records/customer.h"
#include "talvero_engine/records/customer_register.h"

namespace valnor {

namespace {

// A customer as the list's rows hold it, before it gets an identity.
const csv::Row sample_row = {"",           "gv",       "a tavle a/s", "kontor@tavle.dk", "10203040", "c/o Kontor",
                             "Prøvestien 12B", "Udkanten", "4321 Prøveby", "50607080",        "n1",       "n2"};

// The sample under another identity, name and shortcut, for adding to an imported register.
csv::Row other_sample_row() {
  csv::Row row = sample_row;
  row[0] = "de12faf7-ada3-4701-a670-d1f9741bb702";
  row[1] = "Genvej";
  row[2] = "Ø Tavle å/s";
  return row;
}

const std::string first_email = "en@kunde.dk";
const std::string second_email = "anden@kunde.dk";

// The header only shows the reader its separator; the empty line after it counts as a line
// all the same, so the first customer is line 3.
const std::string list_head = "uuid\tgenvej\tnavn\temail\ttlf\tadr1\tadr2\tadr3\tadr4\tcvr\tnote1\tnote2\t\n\n";

// Twelve cells and an empty last one, as a spreadsheet exports them.
std::string list_line(const csv::Row& cells) {
  std::string line;
  for (const std::string& cell : cells) line += cell + '\t';
  return line + '\n';
}

std::string first_customer_line(const std::string& name) {
  return list_line({"0bec144c-dd37-4aef-87eb-0ff697a40472", "gv1", name, first_email, "1448", "aa1", "aa2", "aa3",
                    "aa4", "987", "nn1", "nn2"});
}

std::string second_customer_line(const std::string& shortcut, const std::string& name) {
  return list_line({"09017b37-8c02-4df8-b746-85c11a8a5bda", shortcut, name, second_email, "42", "ab1", "ab2", "ab3",
                    "ab4", "789", "no1", "no2"});
}

Customer_register read_customer_list(const std::string& text) {
  std::istringstream input(text);
  return read_customers(input);
}

void check_identities() {
  Customer first = customer_from_row(sample_row);
  first.assign_new_uuid();
  Customer second = customer_from_row(sample_row);
  second.assign_new_uuid();
  const std::string& a = first.internal_uuid;
  const std::string& b = second.internal_uuid;

  check_equal(a == b, false, "customer 0.1");
  check_equal(a != b, true, "customer 0.2");
  check_equal(a < b && b < a && a != b, false, "customer 0.3");
  check_equal(a == b || a < b || b < a, true, "customer 0.4");
  check_equal(a < b && b < a, false, "customer 0.5");
  check_equal(!a.empty(), true, "customer 0.6");
  check_equal(!Customer().internal_uuid.empty(), false, "customer 0.8");
}

// Each refusal names the line of the row, counting the header and the empty line.
void check_refused_lists() {
  const std::string nameless =
      list_head + list_line({"0bec144c-dd37-4aef-87eb-0ff697a40472", "gv", "", first_email, "1448", "aa1", "aa2",
                             "aa3", "aa4", "987", "nn1", "nn2"});
  check_throws_matching<std::runtime_error>(
      "customer 1.1", [&] { read_customer_list(nameless); }, "linie 3.*Kundenavn må ikke være tomt");

  const std::string shortcut_twice =
      list_head + first_customer_line("En Kunde") + second_customer_line("gv1", "En Anden Kunde");
  check_throws_matching<std::runtime_error>(
      "customer 2.1", [&] { read_customer_list(shortcut_twice); }, "linie 4.*genvej.*findes allerede");

  // Names meet whatever their letter case.
  const std::string name_twice = list_head + first_customer_line("En Kunde") + second_customer_line("gv2", "En kunde");
  check_throws_matching<std::runtime_error>(
      "customer 3.1", [&] { read_customer_list(name_twice); }, "linie 4.*navn.*findes allerede");
}

Customer new_customer(const std::string& shortcut, const std::string& name) {
  Customer customer;
  customer.assign_new_uuid();
  customer.genvej = shortcut;
  customer.navn = name;
  return customer;
}

void check_register() {
  Customer_register customers =
      read_customer_list(list_head + first_customer_line("En Kunde") + second_customer_line("gv2", "En Anden Kunde"));

  check_equal(customers.all_customers().size(), std::size_t{2}, "customer 4.1");
  check_equal(customers.name_or_shortcut_exists("EN KUNDE"), true, "customer 4.2");
  check_equal(customers.name_or_shortcut_exists("en anden kunde"), true, "customer 4.3");
  check_equal(customers.name_or_shortcut_exists("Gv1"), true, "customer 4.4");
  check_equal(customers.name_or_shortcut_exists("gV2"), true, "customer 4.5");

  const Customer found = customers.get_by_name_or_shortcut("gv1");
  check_equal(found.genvej, "gv1", "customer 4.6a");
  check_equal(found.navn, "En Kunde", "customer 4.6b");
  check_equal(found.email, first_email, "customer 4.6c");
  check_equal(found.telefon, "1448", "customer 4.6d");
  check_equal(found.adresse1, "aa1", "customer 4.6e");
  check_equal(found.adresse2, "aa2", "customer 4.6f");
  check_equal(found.adresse3, "aa3", "customer 4.6g");
  check_equal(found.adresse4, "aa4", "customer 4.6h");
  check_equal(found.cvr, "987", "customer 4.6i");
  check_equal(found.note1, "nn1", "customer 4.6j");
  check_equal(found.note2, "nn2", "customer 4.6k");
  check_equal(customers.get_by_uuid(found.internal_uuid).internal_uuid == found.internal_uuid, true,
              "customer 4.6l");
  check_equal(!found.internal_uuid.empty(), true, "customer 4.6m");
  check_equal(customers.get_by_name_or_shortcut("en anden kunde").cvr, "789", "customer 4.7");

  // A customer that keeps its own name and shortcut clashes with nobody when it is updated.
  check_no_throw("customer 4.8", [&] {
    Customer added = customer_from_row(other_sample_row());
    customers.add_or_update(added, false);
    added.note1 = "NOTE1";
    customers.add_or_update(added, true);
  });
  check_equal(customers.get_by_name_or_shortcut("genvej").note1, "NOTE1", "customer 4.9");

  // The refusal quotes the text as it was typed, not its key.
  check_throws_matching<std::runtime_error>(
      "customer 4.10", [&] { customers.add_or_update(new_customer("genVej", "Grøn Gartneri"), false); },
      "navn eller genvej 'genVej' findes allerede");
  check_throws_matching<std::runtime_error>(
      "customer 4.11", [&] { customers.add_or_update(new_customer("ggggg", "ø tAvle Å/s"), false); },
      "navn eller genvej 'ø tAvle Å/s' findes allerede");

  // Each add succeeds only when the erase before it freed both keys. Upper-case Danish letters
  // find their lower-case forms. A lookup that finds nothing gives an empty identity, whose
  // erase breaks the register's contract and so ends the program rather than passing quietly.
  check_no_throw("customer 4.12", [&] {
    const Customer added = new_customer("GGÆØÅæøå", "nogenæøå");
    customers.add_or_update(added, false);
    customers.erase_by_uuid(customers.get_by_name_or_shortcut("ggæøåÆØÅ").internal_uuid);
    customers.add_or_update(added, false);
    customers.erase_by_uuid(customers.get_by_name_or_shortcut("NOGENÆØÅ").internal_uuid);
    customers.add_or_update(added, false);
    customers.erase_by_uuid(added.internal_uuid);
    customers.add_or_update(added, false);
    customers.erase_by_uuid(added.internal_uuid);
  });
}

}  // namespace

void post_test_customers() {
  check_identities();
  check_refused_lists();
  check_register();
}

}  // namespace valnor
