#include "talvero_engine/invoicing/template_language.h"

#include <gtest/gtest.h>

#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/invoicing/invoice_templates.h"

namespace valnor {
namespace {

using testing::expect_runtime_error;
using testing::Temporary_folder;
using testing::write_file;

// Shared values: a key with text, a key whose value is empty, and two numeric ones; the keys the
// cases treat as missing are not in it.
const Key_values data = {{"kundeatt", "Jens"}, {"tom", ""}, {"fakturanummer", "17"}, {"side", "1"}};

TEST(template_language_test, finds_the_first_block_and_its_closing_tag) {
  const std::optional<Conditional_block> block = find_conditional_block("a<??k!!>b<!!k?\?>c");
  ASSERT_TRUE(block);
  EXPECT_EQ(block->key, "k");
  EXPECT_EQ(block->open_position, 1u);
  EXPECT_EQ(block->open_length, 7u);
  EXPECT_EQ(block->close_position, 9u);
  EXPECT_EQ(block->close_length, 7u);
  EXPECT_EQ(block->length, 15u);

  const std::optional<Conditional_block> open_ended = find_conditional_block("a<??k!!>bc");
  ASSERT_TRUE(open_ended);
  // Without a closing tag the block runs to the end of the text: 10 characters less the leading
  // "a" gives 9, with a close length of 0.
  EXPECT_EQ(open_ended->close_length, 0u);
  EXPECT_EQ(open_ended->length, 9u);

  EXPECT_FALSE(find_conditional_block("ingen blokke"));
  // An opener that lacks its "!!>" is not a block.
  EXPECT_FALSE(find_conditional_block("a<??k b"));
}

TEST(template_language_test, conditionals_keep_or_drop_their_text_by_the_key) {
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"Att.: <??kundeatt!!>x<!!kundeatt?\?>!", "Att.: x!"},             // a key with a value keeps
      {"a<??tom!!>x<!!tom?\?>b", "ab"},                                  // an empty value drops
      {"a<??mangler!!>x<!!mangler?\?>b", "ab"},                          // so does a missing key
      {"a<??tom!!>x og resten", "a"},                                   // no closing tag: to the end
      {"a<??kundeatt!!>x og resten", "ax og resten"},                   // kept without closing tag
      {"a <?? b <!!x?\?>", "a <?? b <!!x?\?>"},                           // "<??" without "!!>" stays
      {"<??kundeatt!!>1<??tom!!>2<!!tom?\?>3<!!kundeatt?\?>", "13"},     // an inner block, later
      {"<??tom!!>1<??kundeatt!!>2<!!kundeatt?\?>3<!!tom?\?>4", "4"},     // dropped with its outer
      {"<??tom!!>x<!!tom?\?> og <??kundeatt!!>y<!!kundeatt?\?>", " og y"},  // block after block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(apply_conditionals(c.text, data), c.result);
  }
}

TEST(template_language_test, placeholders_take_their_value_once_and_inserted_text_is_never_read_again) {
  struct Case {
    Key_values data;
    const char* text;
    const char* result;
  };
  // Only the first occurrence of each placeholder is filled, unknown ones stay as written, and
  // empty values leave nothing. Inserted text is never scanned again, so "<a>" turning into "<b>"
  // stays literal. In the FI line, the '<' characters outside the placeholders are plain text.
  const Case cases[] = {
      {data, "Nr. <fakturanummer> og <fakturanummer>", "Nr. 17 og <fakturanummer>"},
      {data, "<ukendt> <tom>.", "<ukendt> ."},
      // A customer's own text that looks like the language stays as it is.
      {{{"kundenavn", "Firma <side> <??side!!>"}, {"side", "2"}}, "<kundenavn>: side <side>",
       "Firma <side> <??side!!>: side 2"},
      {{{"a", "<b>"}, {"b", "B"}}, "<a><b>", "<b>B"},
      // The FI line's own angle brackets around a placeholder.
      {{{"fik-betalingsid", "000000000001172"}, {"fik-kreditor", "12345678"}},
       "+71<<fik-betalingsid>+<fik-kreditor><", "+71<000000000001172+12345678<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(substitute_placeholders(c.text, c.data), c.result);
    // For texts with no blocks the full processing gives the same result, so placeholders behave
    // alike on both paths.
    EXPECT_EQ(process_template_text(c.text, c.data), c.result);
  }
}

TEST(template_language_test, a_line_emptied_by_a_block_goes_and_an_empty_line_stays) {
  const std::vector<std::string> lines = {"<kundenavn>", "<??kundeatt!!>Att.: <kundeatt><!!kundeatt?\?>", ""};
  // When "kundeatt" is empty, the second line is emptied by its block and removed, while the third
  // line, empty from the start, stays.
  EXPECT_EQ(process_template_lines(lines, {{"kundenavn", "Hansen"}, {"kundeatt", "Jens"}}),
            (std::vector<std::string>{"Hansen", "Att.: Jens", ""}));
  EXPECT_EQ(process_template_lines(lines, {{"kundenavn", "Hansen"}, {"kundeatt", ""}}),
            (std::vector<std::string>{"Hansen", ""}));
}

TEST(template_language_test, line_marks_split_a_text_into_pieces) {
  // Splits at a backslash followed by n, written "\\n" in the literals. A mark at the end adds no
  // empty piece, leading marks do, and an empty text gives no pieces.
  EXPECT_EQ(split_at_line_marks("a\\n b\\nc"), (std::vector<std::string>{"a", " b", "c"}));
  EXPECT_EQ(split_at_line_marks("a\\n"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(split_at_line_marks("\\n\\nb"), (std::vector<std::string>{"", "", "b"}));
  EXPECT_TRUE(split_at_line_marks("").empty());
}

TEST(template_language_test, template_files_have_lines_only_at_line_marks) {
  const Temporary_folder folder;
  struct Case {
    const char* content;
    std::vector<std::string> lines;
  };
  // Only the written marks end lines. A real line break or tab inside a line becomes one space,
  // whitespace after a mark is dropped, and an empty file gives no lines.
  const Case cases[] = {
      {"<kundenavn>\\n\n  <kundeadr1>\\n\r\n\t<kundeadr2>\n", {"<kundenavn>", "<kundeadr1>", "<kundeadr2>"}},
      {"Telefon: <firmatelefon>\nE-mail:\t<firmaemail>\n", {"Telefon: <firmatelefon> E-mail: <firmaemail>"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    write_file(folder / "skabelon.txt", c.content);
    EXPECT_EQ(read_template_file(folder / "skabelon.txt"), c.lines);
  }
  // A missing file throws a runtime_error that names its path.
  expect_runtime_error([&] { read_template_file(folder / "mangler.txt"); },
                       "Filen '" + (folder / "mangler.txt").string() + "' kunne ikke åbnes");
}

// Reads the installed template folder; an empty folder fails at toptekst.txt, the first file read.
TEST(template_language_test, the_installation_has_all_six_templates) {
  const Invoice_templates templates(testing::resources_folder() / "fakturaskabelon");
  EXPECT_EQ(templates.top.size(), 1u);
  EXPECT_EQ(templates.address.front(), "<kundenavn>");
  EXPECT_FALSE(templates.issuer.empty());
  EXPECT_FALSE(templates.transfer_payment.empty());
  EXPECT_FALSE(templates.fi_payment.empty());
  EXPECT_FALSE(templates.footer.empty());

  const Temporary_folder empty;
  expect_runtime_error([&] { Invoice_templates{empty.path()}; },
                       "Filen '" + (empty / "toptekst.txt").string() + "' kunne ikke åbnes");
}

}  // namespace
}  // namespace valnor
