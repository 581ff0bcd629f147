/*
 * Tests Customer_register, which holds customers by identity and keeps their names and shortcuts
 * in one shared set of keys. Lookups in that set ignore surrounding blanks and letter case, with
 * Æ, Ø and Å folding as well. add_or_update either adds or updates a customer, and a refused call
 * must leave both the customers and the key set untouched. read_customers accepts tab- or
 * semicolon-separated text and reports a bad row by its line number, while write_customers emits
 * quoted rows. The file functions add a checksum file and name the path in their errors.
 */
#include "talvero_engine/records/customer_register.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "core/fingerprint_protected_file.h"
#include "support/expect_error.h"
#include "support/fingerprinted_file.h"
#include "support/full_disk_buffer.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

using testing::Full_disk_buffer;
using testing::message_of;

// uuid_c is never in sample_register, so it serves for new customers and for lookups that must
// miss; the three also sort a < b < c.
const std::string uuid_a = "1a5c0d2e-0000-4000-8000-00000000000a";
const std::string uuid_b = "2b5c0d2e-0000-4000-8000-00000000000b";
const std::string uuid_c = "3c5c0d2e-0000-4000-8000-00000000000c";

// Lists the fourteen fields in the order of the written header, so whole customers can be compared
// as vectors.
std::vector<std::string> fields_of(const Customer& c) {
  return {c.internal_uuid, c.genvej,   c.navn, c.email, c.telefon, c.adresse1, c.adresse2,
          c.adresse3,      c.adresse4, c.cvr,  c.note1, c.note2,   c.mere3,    c.mere4};
}

// Snapshot in all_customers order, used to prove that a refused call changed nothing.
std::vector<std::vector<std::string>> contents(const Customer_register& customers) {
  std::vector<std::vector<std::string>> result;
  for (const Customer& customer : customers.all_customers()) result.push_back(fields_of(customer));
  return result;
}

Customer customer(const std::string& uuid, const std::string& genvej, const std::string& navn) {
  Customer result;
  result.internal_uuid = uuid;
  result.genvej = genvej;
  result.navn = navn;
  return result;
}

Customer with_note(Customer base, const std::string& note) {
  base.note1 = note;
  return base;
}

// Two customers whose keys the refusals below run into.
Customer_register sample_register() {
  Customer_register customers;
  // The false argument adds a new customer; true updates one that exists, as the contract test
  // below requires.
  customers.add_or_update(customer(uuid_a, "GV1", "Solvang Bageri"), false);
  customers.add_or_update(customer(uuid_b, "øm", "Østerlyng Maling"), false);
  return customers;
}

TEST(customer_register_test, refusals_name_the_problem_and_leave_the_register_unchanged) {
  // Shared tail of every control character message.
  const std::string control = "teksten indeholder et kontroltegn (fx tabulator eller linjeskift)";
  Customer long_row = customer(uuid_c, "lr", "Lang Række");
  // Nine fields of 256 quotes each pass the 256-character limit one by one, but each is written as
  // 512 doubled quotes plus 2 enclosing ones, so 9 × 514 = 4626 characters already exceed the 4096
  // a row may fill.
  for (std::string* text : {&long_row.email, &long_row.telefon, &long_row.adresse1, &long_row.adresse2,
                            &long_row.adresse3, &long_row.adresse4, &long_row.cvr, &long_row.note1, &long_row.note2})
    *text = std::string(256, '"');  // each one fits, but every quote is doubled in the file
  struct Case {
    const char* name;
    Customer attempt;
    bool update;
    std::string expected;
  };
  const Case cases[] = {
      {"blank name", customer(uuid_c, "x", " \t "), false, "Kundenavn må ikke være tomt"},
      // The name is tested before the shortcut.
      {"both empty", customer(uuid_c, "", ""), false, "Kundenavn må ikke være tomt"},
      {"blank shortcut", customer(uuid_c, "  ", "Kildebakken Kro"), false, "Genvej må ikke være tom"},
      {"shortcut of another, other case", customer(uuid_c, "gv1", "En Kunde"), false,
       "Kunde med navn eller genvej 'gv1' findes allerede"},
      // Names and shortcuts share one set of keys; the message quotes the trimmed text.
      {"name equal to another's shortcut", customer(uuid_c, "kk", "  gV1  "), false,
       "Kunde med navn eller genvej 'gV1' findes allerede"},
      {"Danish letters fold", customer(uuid_c, "kk", "ØSTERLYNG MALING"), false,
       "Kunde med navn eller genvej 'ØSTERLYNG MALING' findes allerede"},
      {"name tested before shortcut", customer(uuid_c, "ØM", "solvang bageri"), false,
       "Kunde med navn eller genvej 'solvang bageri' findes allerede"},
      {"update onto another's name", customer(uuid_a, "GV1", "Østerlyng maling"), true,
       "Kunde med navn eller genvej 'Østerlyng maling' findes allerede"},
      {"update onto another's shortcut", customer(uuid_a, "Øm", "Solvang Bageri"), true,
       "Kunde med navn eller genvej 'Øm' findes allerede"},
      // Texts that the file would not give back as they are.
      {"line break in a note", with_note(customer(uuid_c, "kk", "Kildebakken Kro"), "stue\ntv"), false,
       "Feltet \"note1\" kan ikke gemmes: " + control},
      {"TAB inside the name", customer(uuid_c, "kk", "Kildebakken\tKro"), false,
       "Feltet \"navn\" kan ikke gemmes: " + control},
      {"over-long note", with_note(customer(uuid_c, "kk", "Kildebakken Kro"), std::string(257, 'x')), false,
       "Feltet \"note1\" kan ikke gemmes: teksten er længere end 256 tegn"},
      {"invalid UTF-8", with_note(customer(uuid_c, "kk", "Kildebakken Kro"), "\xC3"), false,
       "Feltet \"note1\" kan ikke gemmes: teksten er ikke gyldig UTF-8"},
      // The identity is never trimmed, so a blank in it is refused instead.
      {"blank after the identity", customer(uuid_c + " ", "kk", "Kildebakken Kro"), false,
       "Feltet \"uuid\" kan ikke gemmes: teksten begynder eller slutter med mellemrum"},
      {"row longer than a file line", long_row, false,
       "Kunden kan ikke gemmes: rækken fylder mere end 4096 tegn i filen"},
  };
  // For each case the test records the register and whether the attempt's name and shortcut were
  // keys already. After the refusal it checks all of this is unchanged and that the four sample
  // keys still resolve.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Customer_register customers = sample_register();
    const auto before = contents(customers);
    // This matters for the update cases: there the attempt keeps one of the customer's own keys,
    // such as "GV1", and a refused update must not drop it.
    const bool name_known = customers.name_or_shortcut_exists(c.attempt.navn);
    const bool shortcut_known = customers.name_or_shortcut_exists(c.attempt.genvej);
    EXPECT_EQ(message_of<std::runtime_error>([&] { customers.add_or_update(c.attempt, c.update); }), c.expected);
    EXPECT_EQ(contents(customers), before);
    EXPECT_EQ(customers.name_or_shortcut_exists(c.attempt.navn), name_known);
    EXPECT_EQ(customers.name_or_shortcut_exists(c.attempt.genvej), shortcut_known);
    // The keys are given in lower case, and lookups fold case, so they match "Solvang Bageri",
    // "GV1", "Østerlyng Maling" and "øm".
    for (const char* key : {"solvang bageri", "gv1", "østerlyng maling", "øm"})
      EXPECT_TRUE(customers.name_or_shortcut_exists(key)) << key;
  }
}

TEST(customer_register_test, stores_texts_trimmed_but_the_identity_as_given) {
  Customer_register customers;
  // customer_from_row takes the fields in header order; the blanks and tabs around every field
  // except the identity must be gone after the add.
  const Customer given = customer_from_row({uuid_a, " kk\t", "\tKildebakken Kro ", " kro@example.test", "  12 34  ",
                                            " a1", "a2 ", " a3 ", "\ta4", " 11223344 ", " n1", "n2 ", " m3", "m4 "});
  customers.add_or_update(given, false);
  EXPECT_EQ(fields_of(customers.get_by_uuid(uuid_a)),
            (std::vector<std::string>{uuid_a, "kk", "Kildebakken Kro", "kro@example.test", "12 34", "a1", "a2", "a3",
                                      "a4", "11223344", "n1", "n2", "m3", "m4"}));
  EXPECT_EQ(customers.customer_name(uuid_a), "Kildebakken Kro");
}

// A key matches only as a whole text after trimming and case folding.
TEST(customer_register_test, finds_by_name_or_shortcut_whatever_the_case_and_blanks) {
  const Customer_register customers = sample_register();
  struct Case {
    const char* text;
    std::string expected_uuid;  // "" when nothing is found
  };
  const Case cases[] = {
      {"Solvang Bageri", uuid_a},          // as stored
      {"  SOLVANG BAGERI\t", uuid_a},      // other case, blanks around
      {"gv1", uuid_a},                     // the shortcut, lower case
      {"ØSTERLYNG MALING", uuid_b},        // Æ, Ø and Å fold to æ, ø and å
      {"ØM", uuid_b},                      //
      {"Solvang", ""},                     // a part of a name is no key
      {"", ""},                            //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(customers.name_or_shortcut_exists(c.text), !c.expected_uuid.empty());
    const Customer found = customers.get_by_name_or_shortcut(c.text);
    EXPECT_EQ(found.internal_uuid, c.expected_uuid);
    if (c.expected_uuid.empty()) {
      // A miss returns a default Customer with all fourteen fields empty instead of throwing.
      EXPECT_EQ(fields_of(found), std::vector<std::string>(14));
    }
  }
  // An unknown identity likewise gives an empty customer, an empty name and false from
  // uuid_exists.
  EXPECT_EQ(fields_of(customers.get_by_uuid(uuid_c)), std::vector<std::string>(14));
  EXPECT_EQ(customers.customer_name(uuid_c), "");
  EXPECT_FALSE(customers.uuid_exists(uuid_c));
}

TEST(customer_register_test, updates_and_erasures_keep_the_keys_in_step) {
  Customer_register customers = sample_register();

  // Unchanged name and shortcut, then the two exchanged: the customer's own keys are no clash.
  customers.add_or_update(with_note(customer(uuid_a, "GV1", "Solvang Bageri"), "ny note"), true);
  EXPECT_EQ(customers.get_by_uuid(uuid_a).note1, "ny note");
  // Swapping shortcut and name passes because both keys already belong to uuid_a; afterwards
  // "solvang bageri" is the shortcut and finds navn "GV1".
  customers.add_or_update(customer(uuid_a, "Solvang Bageri", "GV1"), true);
  EXPECT_EQ(customers.get_by_name_or_shortcut("solvang bageri").navn, "GV1");

  // A new name frees the old one for another customer.
  customers.add_or_update(customer(uuid_a, "sb", "Solvang Brød"), true);
  EXPECT_FALSE(customers.name_or_shortcut_exists("GV1"));
  EXPECT_FALSE(customers.name_or_shortcut_exists("Solvang Bageri"));
  customers.add_or_update(customer(uuid_c, "gv1", "Solvang Bageri"), false);
  EXPECT_EQ(customers.get_by_name_or_shortcut("GV1").internal_uuid, uuid_c);

  // A name that is also its own shortcut is one key, added and removed without error, and
  // every removal frees both keys: each add below would be refused otherwise.
  Customer same = customer("4d5c0d2e-0000-4000-8000-00000000000d", "GGÆØÅæøå", "ggæøåÆØÅ");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    customers.add_or_update(same, false);
    customers.add_or_update(same, true);
    // The upper-case lookup proves that folding maps "ÆØÅ" to the stored key; erasing then must
    // free it for the next round's add.
    customers.erase_by_uuid(customers.get_by_name_or_shortcut("GGÆØÅÆØÅ").internal_uuid);
    EXPECT_FALSE(customers.name_or_shortcut_exists("ggæøåæøå"));
  }

  customers.erase_by_uuid(uuid_b);
  EXPECT_FALSE(customers.name_or_shortcut_exists("øm"));
  EXPECT_FALSE(customers.name_or_shortcut_exists("Østerlyng Maling"));
  // Left are uuid_a and uuid_c, since the customer added in the loop is erased in every round.
  EXPECT_EQ(customers.all_customers().size(), 2u);
}

// The order follows the identity, not insertion: c, a, b go in and come out as a, b, c.
TEST(customer_register_test, all_customers_come_in_identity_order) {
  Customer_register customers;
  customers.add_or_update(customer(uuid_c, "c", "Cedertræ Camping"), false);
  customers.add_or_update(customer(uuid_a, "a", "Aasted Autoværksted"), false);
  customers.add_or_update(customer(uuid_b, "b", "Bøgely Blomster"), false);
  std::vector<std::string> order;
  for (const Customer& c : customers.all_customers()) order.push_back(c.internal_uuid);
  EXPECT_EQ(order, (std::vector<std::string>{uuid_a, uuid_b, uuid_c}));
}

// Caller mistakes are contract failures that exit with code 1 and print the broken condition: an
// empty identity, adding a known identity, updating an unknown one, and erasing an unknown one.
TEST(customer_register_test, broken_contracts_end_the_program) {
  Customer_register customers = sample_register();
  EXPECT_EXIT(customers.add_or_update(customer("", "x", "Uden Id"), false), ::testing::ExitedWithCode(1),
              "customer.is_valid");
  EXPECT_EXIT(customers.add_or_update(customer(uuid_a, "x", "Igen"), false), ::testing::ExitedWithCode(1),
              "update_existing");
  EXPECT_EXIT(customers.add_or_update(customer(uuid_c, "x", "Ukendt"), true), ::testing::ExitedWithCode(1),
              "update_existing");
  EXPECT_EXIT(customers.erase_by_uuid(uuid_c), ::testing::ExitedWithCode(1), "uuid_exists");
}

Customer_register read_text(const std::string& text) {
  std::istringstream input(text);
  return read_customers(input);
}

// Twelve column names and a trailing tab, so rows written against it may end with an empty field.
const std::string tab_header = "uuid\tgenvej\tnavn\temail\ttlf\tadr1\tadr2\tadr3\tadr4\tcvr\tnote1\tnote2\t\n";

TEST(customer_register_test, reading_refuses_a_bad_row_with_its_line_number) {
  const std::string semicolon_header = "\"uuid\";\"genvej\";\"navn\"\n";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      // The header and the skipped empty line are counted.
      {"no name on line 3", tab_header + "\n" + uuid_a + "\tgv\t\te@example.test\t1448\n",
       "Fejl ved behandling af linie 3 af kundeliste: Kundenavn må ikke være tomt"},
      {"shortcut repeated on line 4",
       tab_header + "\n" + uuid_a + "\tgv1\tEn Kunde\n" + uuid_b + "\tGv1\tEn Anden Kunde\n",
       "Fejl ved behandling af linie 4 af kundeliste: Kunde med navn eller genvej 'Gv1' findes allerede"},
      {"name repeated on line 4", tab_header + "\n" + uuid_a + "\tgv1\tEn Kunde\n" + uuid_b + "\tgv2\tEn kunde\n",
       "Fejl ved behandling af linie 4 af kundeliste: Kunde med navn eller genvej 'En kunde' findes allerede"},
      // A damaged file names its line instead of ending the program.
      {"no identity on line 2", semicolon_header + ";\"gv\";\"Kildebakken Kro\"\n",
       "Fejl ved behandling af linie 2 af kundeliste: Kunden mangler en uuid"},
      {"a row of empty fields", semicolon_header + "\"" + uuid_a + "\";\"a\";\"Aasted\"\n;;\n",
       "Fejl ved behandling af linie 3 af kundeliste: Kunden mangler en uuid"},
      {"identity repeated on line 5",
       semicolon_header + "\"" + uuid_a + "\";\"a\";\"Aasted\"\n\"" + uuid_b + "\";\"b\";\"Bøgely\"\n\n\"" + uuid_a +
           "\";\"c\";\"Cedertræ\"\n",
       "Fejl ved behandling af linie 5 af kundeliste: Kunde med uuid '" + uuid_a + "' findes allerede"},
      // The CSV reader's own errors pass through with its line number.
      {"unterminated quote", semicolon_header + "\n\"u1\";\"gv\n",
       "fejl ved læsning af data i csv-format, linje 3:\nposition 9: uafsluttet felt ved linjeslut"},
      {"UTF-16 file", "\xFF\xFEu\0i\0d\0",
       "Filen er i UTF-16 format (det, Microsoft kalder \"Unicode\"). Dette understøttes ikke - brug venligst "
       "UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(message_of<std::runtime_error>([&] { read_text(c.text); }), c.expected);
  }
}

// Both inputs must give the same customers. The semicolon text mixes quoted and unquoted fields,
// CRLF line ends and an empty line. Fields a row lacks, here mere3 and mere4, come back empty.
TEST(customer_register_test, reads_any_separator_and_keeps_every_field) {
  const std::string row_a_tab =
      uuid_a + "\tgv1\tEn Kunde\te1@example.test\t1448\taa1\taa2\taa3\taa4\t987\tnn1\tnn2\t\n";
  const std::string row_b_tab =
      uuid_b + "\tgv2\tEn Anden Kunde\te2@example.test\t42\tab1\tab2\tab3\tab4\t789\tno1\tno2\t\n";
  const std::string semicolon_text =
      "\"uuid\";\"genvej\";\"navn\"\r\n\r\n\"" + uuid_a +
      "\";\"gv1\";\"En Kunde\";\"e1@example.test\";\"1448\";\"aa1\";\"aa2\";\"aa3\";\"aa4\";\"987\";"
      "\"nn1\";\"nn2\"\r\n" +
      uuid_b + ";gv2;En Anden Kunde;e2@example.test;42;ab1;ab2;ab3;ab4;789;no1;no2\r\n";
  for (const std::string& text : {tab_header + "\n" + row_a_tab + row_b_tab, semicolon_text}) {
    SCOPED_TRACE(text);
    const Customer_register customers = read_text(text);
    ASSERT_EQ(customers.all_customers().size(), 2u);
    for (const char* key : {"EN KUNDE", "en anden kunde", "Gv1", "gV2"})
      EXPECT_TRUE(customers.name_or_shortcut_exists(key));
    EXPECT_EQ(fields_of(customers.get_by_name_or_shortcut("gv1")),
              (std::vector<std::string>{uuid_a, "gv1", "En Kunde", "e1@example.test", "1448", "aa1", "aa2", "aa3",
                                        "aa4", "987", "nn1", "nn2", "", ""}));
    EXPECT_EQ(customers.get_by_name_or_shortcut("en anden kunde").cvr, "789");
  }
  // Empty input, or a header alone, gives an empty register without error.
  EXPECT_TRUE(read_text("").all_customers().empty());
  EXPECT_TRUE(read_text("\"uuid\";\"genvej\"\n").all_customers().empty());
}

TEST(customer_register_test, writes_the_header_and_twelve_quoted_fields_per_customer) {
  Customer_register customers;
  Customer b = customer(uuid_b, "bb", "Bøgely \"Blomster\"; Have");
  b.mere3 = "reserveret";
  customers.add_or_update(b, false);
  customers.add_or_update(with_note(customer(uuid_a, "aa", "Aasted Autoværksted"), "ring først"), false);
  std::ostringstream output;
  write_customers(output, customers);
  // Rows follow identity order, so uuid_a comes first though it was added second. Empty fields are
  // written as nothing between semicolons, and each row holds twelve fields, so b's mere3 does not
  // appear.
  EXPECT_EQ(output.str(),
            "\"uuid\";\"genvej\";\"navn\";\"email\";\"telefon\";\"adresse1\";\"adresse2\";\"adresse3\";\"adresse4\";"
            "\"cvr\";\"note1\";\"note2\";\"mere3\";\"mere4\"\n"
            "\"" + uuid_a + "\";\"aa\";\"Aasted Autoværksted\";;;;;;;;\"ring først\";\n"
            "\"" + uuid_b + "\";\"bb\";\"Bøgely \"\"Blomster\"\"; Have\";;;;;;;;;\n");
}

TEST(customer_register_test, a_failed_write_is_reported) {
  const Customer_register customers = sample_register();
  // Whether the header or a later row hits the full buffer, the failure surfaces as the same
  // "Skrivefejl" runtime_error.
  for (const std::size_t room : {std::size_t{0}, std::size_t{200}}) {  // header fails; a row fails
    SCOPED_TRACE(room);
    Full_disk_buffer buffer(room);
    std::ostream output(&buffer);
    EXPECT_EQ(message_of<std::runtime_error>([&] { write_customers(output, customers); }), "Skrivefejl");
  }
}

TEST(customer_register_test, saved_file_loads_back_unchanged) {
  const testing::Temporary_folder folder;
  const auto path = folder / "kunder.csv";
  Customer_register customers = sample_register();
  // Twelve fields with a quote, a semicolon and Danish letters in them, which must survive the
  // file unchanged.
  Customer full = customer_from_row({uuid_c, "kk", "Kildebakken Kro", "kro@example.test", "+45 12 34 56 78",
                                     "c/o Kontoret", "Prøvestien 12B", "Udkanten", "4321 Prøveby", "50607080",
                                     "\"altid\"; om morgenen", "æøå ÆØÅ"});
  customers.add_or_update(full, false);
  write_customers_file(path, customers);
  // Saving writes the checksum file beside the data, which read_customers_file then checks.
  EXPECT_TRUE(std::filesystem::exists(checksum_path(path)));
  EXPECT_EQ(contents(read_customers_file(path)), contents(customers));

  // Saving again replaces the file whole.
  customers.erase_by_uuid(uuid_a);
  write_customers_file(path, customers);
  EXPECT_EQ(contents(read_customers_file(path)), contents(customers));
}

TEST(customer_register_test, file_errors_name_the_customer_register_and_the_path) {
  const testing::Temporary_folder folder;
  const auto path = folder / "kunder.csv";
  const std::string quoted = "\"" + path.string() + "\"";

  const auto missing = folder / "mangler" / "kunder.csv";
  // Creating a file in a folder that does not exist fails, and the message names the register, the
  // path and the system's reason.
  EXPECT_EQ(message_of<std::runtime_error>([&] { write_customers_file(missing, Customer_register()); }),
            "Fejl ved skrivning af kunderegister til filen \"" + missing.string() + "\": filen kunne ikke oprettes"
            "\nFilen eller mappen findes ikke.");

  // A row error inside a file whose checksum is right.
  testing::write_fingerprinted_file(path, "\"uuid\"\n\"" + uuid_a + "\";\"x\"\n");
  // Row errors from read_customers come back inside the prefix that names the file.
  EXPECT_EQ(message_of<std::runtime_error>([&] { read_customers_file(path); }),
            "Fejl ved læsning af fil med kunderegister, " + quoted +
                ":\nFejl ved behandling af linie 2 af kundeliste: Kundenavn må ikke være tomt");
}

}  // namespace
}  // namespace valnor
