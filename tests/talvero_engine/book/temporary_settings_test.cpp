#include "talvero_engine/book/temporary_settings.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

// The settings dialogue and the posting check address the allowances by position.
TEST(temporary_settings_test, allowances_start_off_and_are_addressed_in_their_order) {
  Temporary_settings settings;
  for (std::size_t position = 0; position < Temporary_settings::size; ++position) EXPECT_FALSE(settings[position]);
  settings[0] = true;
  settings[3] = true;
  EXPECT_TRUE(settings.allow_reused_transaction_number);
  EXPECT_TRUE(settings.allow_old_vouchers);
  settings.allow_account_type_change = true;
  const Temporary_settings& read = settings;
  EXPECT_TRUE(read[4]);
  EXPECT_FALSE(read[1]);
  EXPECT_FALSE(read[2]);
}

}  // namespace
}  // namespace valnor
