/*
 * Tests Message_builder, which collects inserted values into one text: it starts empty, keeps
 * stream formatting such as the integer base, copies independently, quotes paths and turns into a
 * std::string at the end of a chain.
 */
#include "core/message_builder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(message_builder_test, new_builder_is_empty_and_stays_empty_after_empty_text) {
  Message_builder message;
  EXPECT_EQ(message.str(), "");
  EXPECT_TRUE(message.empty());
  // An empty text adds nothing, so empty() stays true.
  message << "";
  EXPECT_TRUE(message.empty());
  message << 'x';
  EXPECT_FALSE(message.empty());
}

TEST(message_builder_test, integer_base_is_sticky_after_hex) {
  Message_builder message;
  // After std::hex every later integer is hexadecimal: 255u gives "ff" and 16u gives "10".
  message << 255 << ' ' << std::hex << 255u << ' ' << 16u;
  EXPECT_EQ(message.str(), "255 ff 10");
}

TEST(message_builder_test, copy_keeps_the_text_it_had_when_made) {
  Message_builder source;
  source << "før";
  Message_builder copy(source);
  source << " efter";
  copy << " kopi";
  EXPECT_EQ(copy.str(), "før kopi");
  EXPECT_EQ(source.str(), "før efter");
}

TEST(message_builder_test, paths_are_quoted_and_their_utf8_text_is_bare) {
  const std::filesystem::path path = R"(a\b "c")";
  // The path goes in quoted with its backslash and quotes escaped; its string() text goes in as
  // is.
  EXPECT_EQ((Message_builder() << path).str(), R"("a\\b \"c\"")");
  EXPECT_EQ((Message_builder() << path.string()).str(), R"(a\b "c")");
}

TEST(message_builder_test, mixed_insertions_chain_left_to_right_into_a_string) {
  // The builder converts to std::string implicitly when the chain is assigned.
  const std::string text = Message_builder() << "linje " << -3 << ", position " << std::streampos(42)
                                             << std::string_view(" slut");
  EXPECT_EQ(text, "linje -3, position 42 slut");
}

}  // namespace
}  // namespace valnor
