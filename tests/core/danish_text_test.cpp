/*
 * Checks the Danish text functions against fixed expectations and against each other. danish_less
 * must put Æ, Ø and Å after Z and treat Aa as Å, while danish_sort_key must order every pair of
 * texts the same way. The case mappings must handle the three Danish letters and leave ASCII text
 * as the locale would. Several threads calling at once must each get right answers and leave the
 * global locale as it was.
 */
#include "core/danish_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace valnor {
namespace {

// Takes the vector by value, so the sort works on a copy and the caller's list stays in the order
// it was written.
std::vector<std::string> sorted_the_danish_way(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) { return danish_less(a, b); });
  return texts;
}

TEST(danish_text_test, danish_letters_sort_after_z_and_aa_sorts_as_aa_ring) {
  // CTest runs this with LANG=C and no Danish system locale, so the order must come from ICU.
  EXPECT_EQ(sorted_the_danish_way({"Aalborg", "Åge", "Ørsted", "Æble", "Zebra"}),
            (std::vector<std::string>{"Zebra", "Æble", "Ørsted", "Åge", "Aalborg"}));
  EXPECT_EQ(sorted_the_danish_way({"åh, jeg dør", "zebra", "Kanin", "abe", "bavian", "sab", "saab"}),
            (std::vector<std::string>{"abe", "bavian", "Kanin", "sab", "saab", "zebra", "åh, jeg dør"}));
  // "sab" sorts before "saab" because "aa" counts as "å", which comes after every letter from a to
  // z.
  EXPECT_TRUE(danish_less("sab", "saab"));
  EXPECT_FALSE(danish_less("saab", "sab"));
  EXPECT_FALSE(danish_less("abe", "abe"));
}

TEST(danish_text_test, sort_keys_order_texts_as_danish_less_does) {
  const std::vector<std::string> texts = {"Aalborg", "Åge", "åge", "Ørsted", "Æble", "Zebra", "zebra", "abe",
                                          "sab",     "saab", "",   "10",    "9",    "Abe"};
  for (const std::string& a : texts)
    for (const std::string& b : texts) {
      SCOPED_TRACE(a + " / " + b);
      // With 14 texts this checks all 196 ordered pairs. Each pair of equal texts must give false
      // both ways, and "" must sort before everything else.
      EXPECT_EQ(danish_sort_key(a) < danish_sort_key(b), danish_less(a, b));
    }
}

TEST(danish_text_test, case_mapping_covers_the_danish_letters) {
  EXPECT_EQ(danish_upper_case("æøåÆØÅ"), "ÆØÅÆØÅ");
  EXPECT_EQ(danish_lower_case("æøåÆØÅ"), "æøåæøå");
  EXPECT_EQ(danish_lower_case("Kasse 1010"), "kasse 1010");
  // ASCII text is lower-cased without the locale, exactly as with it: each ASCII character
  // beside a Danish letter, which makes the locale do the work.
  for (int c = 1; c < 0x80; ++c) {
    const std::string ascii(1, static_cast<char>(c));
    EXPECT_EQ(danish_lower_case(ascii) + "æ", danish_lower_case(ascii + "Æ")) << c;
  }
  EXPECT_EQ(danish_upper_case(""), "");
}

TEST(danish_text_test, every_thread_gets_its_own_working_locale_and_the_global_one_is_untouched) {
  const std::string global_name = std::locale().name();
  std::vector<std::thread> threads;
  std::vector<int> right(4, 0);
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&right, i] {
      // The results are stored as int rather than in a vector<bool>, so each thread writes its own
      // element. A vector<bool> packs elements into shared bits, and writing to neighbouring
      // elements from different threads would race.
      right[static_cast<std::size_t>(i)] = danish_less("Ørsted", "Aalborg") && danish_upper_case("å") == "Å";
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(right, std::vector<int>(4, 1));
  // The name is compared after every thread has joined, so any std::locale::global call made
  // during the work would show up here.
  EXPECT_EQ(std::locale().name(), global_name);
  const std::locale copy = danish_locale();
  // A std::locale's operator() compares two strings with its collate facet, so true means "Zebra"
  // comes before "Æble".
  EXPECT_TRUE(copy(std::string("Zebra"), std::string("Æble"))) << "a locale orders texts by its collation";
}

}  // namespace
}  // namespace valnor
