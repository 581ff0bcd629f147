#include "talvero_engine/records/locase_key.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

TEST(locase_key_test, texts_a_user_means_alike_share_one_key) {
  struct Case {
    const char* text;
    const char* key;
  };
  const Case cases[] = {
      {"Bank", "bank"},              // capitals
      {" \tBANK\t ", "bank"},        // blanks at both ends, TAB included
      {"ÆBLE Øl Åen", "æble øl åen"},  // Danish letters, inner blanks kept
      {"  ", ""},                    // nothing but blanks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(locase_key(c.text), c.key);
  }
}

}  // namespace
}  // namespace valnor
