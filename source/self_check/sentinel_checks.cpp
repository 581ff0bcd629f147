#include "self_check/suites.h"

#include <optional>
#include <system_error>

#include "core/sentinel.h"
#include "self_check/self_check.h"

namespace valnor {

void post_test_sentinel(const std::filesystem::path& temporary_folder) {
  // "testfil" itself is never made: a lock needs only its lock file.
  const std::filesystem::path guarded = temporary_folder / "testfil";
  const std::filesystem::path lock_file = temporary_folder / "~testfil.lock";
  const auto second_lock = [&] { Sentinel second(guarded, 1); };

  std::optional<Sentinel> holder(std::in_place, guarded, 1);
  check_equal(std::filesystem::exists(lock_file), true, "sentinel 1");
  check_throws<Sentinel::lock_failed>("sentinel 2", second_lock);

  // The lock travels with the object; the emptied one must not release it.
  std::optional<Sentinel> moved_to(std::in_place, std::move(*holder));
  holder.reset();
  check_throws<Sentinel::lock_failed>("sentinel 3", second_lock);
  moved_to.reset();

  std::error_code error;
  {
    const Sentinel again(guarded, error);
    check_equal(static_cast<bool>(error), false, "sentinel 4");
  }
}

}  // namespace valnor
