#include "platform/font_family.h"

#include <gtest/gtest.h>

namespace valnor::platform {
namespace {

// The installation ships DejaVu (fonts-dejavu-core), so a generic sans-serif request finds a
// family on every machine the program is built for.
TEST(font_family_test, finds_a_family_for_sans_serif) {
  const std::optional<std::string> family = matching_font_family("sans-serif");
  ASSERT_TRUE(family.has_value());
  EXPECT_FALSE(family->empty());
}

}  // namespace
}  // namespace valnor::platform
