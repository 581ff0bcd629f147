#include "talvero_engine/book/journal_entries.h"

#include "support/capitals_measure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace valnor {
namespace {

using testing::Capitals_measure;

const std::string bente = "2024-03-01T10:00:00Z|bentelise|pc";
// Fewer characters than bente's, but wider in capitals.
const std::string ole = "2024-03-02T10:00:00Z|OLE NØRD|pc";

void append(Journal_entries& entries, const std::string& time, const std::string& text) {
  entries.append(Sequence_number(static_cast<std::int64_t>(entries.size()) + 1), time, Transaction_number(1),
                 Simple_date(2024, 3, 1), text, Account_number(1000), Money(1));
}

// Three runs of stamps: bente's two entries, ole's, and bente's again.
Journal_entries three_runs() {
  Journal_entries entries;
  append(entries, bente, "Køb af kontorartikler");
  append(entries, bente, "Husleje");
  append(entries, ole, "DANKORT-KØB NETTO");
  append(entries, bente, "Renter");
  return entries;
}

// The widest text and stamp as drawn, a shorter one in capitals over a longer one, are measured
// once for each font: asked again, after a posting, of a copy (a posting copies the journal),
// or in the font asked before the last, only what was not measured in that font is.
TEST(journal_entries_test, the_widest_text_and_stamp_as_drawn_are_measured_once_for_each_font) {
  Journal_entries entries = three_runs();
  Capitals_measure measure;
  EXPECT_EQ(entries.widest_drawn_text(measure), "DANKORT-KØB NETTO");
  EXPECT_EQ(entries.widest_drawn_time(measure), ole);
  EXPECT_EQ(measure.texts_measured, 4 + 3);

  EXPECT_EQ(entries.widest_drawn_text(measure), "DANKORT-KØB NETTO");
  EXPECT_EQ(measure.texts_measured, 4 + 3) << "asked again";

  const Journal_entries copy = entries;
  EXPECT_EQ(copy.widest_drawn_time(measure), ole);
  EXPECT_EQ(measure.texts_measured, 4 + 3) << "a copy";

  append(entries, "2024-03-03T10:00:00Z|KAJ ØSTERGÅRD|pc", "Løn");
  EXPECT_EQ(entries.widest_drawn_text(measure), "DANKORT-KØB NETTO");
  EXPECT_EQ(entries.widest_drawn_time(measure), "2024-03-03T10:00:00Z|KAJ ØSTERGÅRD|pc");
  EXPECT_EQ(measure.texts_measured, 4 + 3 + 2) << "the posting only";

  Capitals_measure larger("kapitæler, større");
  EXPECT_EQ(entries.widest_drawn_text(larger), "DANKORT-KØB NETTO");
  EXPECT_EQ(larger.texts_measured, 5 + 4) << "another font";
  // A printout counts characters between two looks at the screen: back in the screen's font,
  // nothing is measured again.
  EXPECT_EQ(entries.widest_drawn_text(measure), "DANKORT-KØB NETTO");
  EXPECT_EQ(measure.texts_measured, 4 + 3 + 2) << "back in the first font";

  const Journal_entries none;
  EXPECT_EQ(none.widest_drawn_text(measure), "");
  EXPECT_EQ(none.widest_drawn_time(measure), "");
}

// Of some entries, as an account sheet shows them, by date: each run of a stamp is measured
// once while its entries follow each other, and an entry dated back finds its own.
TEST(journal_entries_test, the_widest_stamp_of_some_entries_is_of_those_entries) {
  const Journal_entries entries = three_runs();
  struct Case {
    const char* what;
    std::vector<std::uint32_t> positions;
    std::string widest;
    int measured;
  };
  const Case cases[] = {
      {"one run", {0, 1}, bente, 1},
      {"bente's two runs", {1, 3}, bente, 2},
      {"ole's entry dated back", {3, 2, 0}, ole, 3},
      {"none", {}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Capitals_measure measure;
    EXPECT_EQ(entries.widest_drawn_time(c.positions, measure), c.widest);
    EXPECT_EQ(measure.texts_measured, c.measured);
  }
}

}  // namespace
}  // namespace valnor
