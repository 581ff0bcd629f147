#pragma once
// The list of the account selection window: a single row is chosen, and in the postable
// style only an account that takes postings is a result.

#include "talvero_gui/selection/account_selection_table_base.h"

namespace valnor {

class Account_selection_table : public Account_selection_table_base {
public:
  using Options = Account_selection_options;

  Account_selection_table(int x, int y, int w, int h, const Options& options);

  // The cursor row's account; unset for a sum or text account in the postable style.
  Account_number get_result() const;
  bool result_valid() override;
};

}  // namespace valnor
