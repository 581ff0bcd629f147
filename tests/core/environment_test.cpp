/*
 * Checks that environment lookups give UTF-8 text or empty text, that the user name comes from the
 * first non-empty of USERNAME, USER and LOGNAME before the system login name, and that
 * COMPUTERNAME comes before the host name. Environment_override saves each variable's value the
 * first time a test sets it and puts every saved value back when destroyed, so each test leaves
 * the environment as it found it.
 */
#include "core/environment.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "platform/identity.h"

namespace valnor {
namespace {

// Sets or unsets variables for one test and puts the earlier values back.
class Environment_override {
public:
  void set(const std::string& name, std::optional<std::string> value) {
    // Only the first set of a name saves it, so setting a variable twice still restores the value
    // from before the test.
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name.c_str());
      // A null from getenv means unset; it is saved as nullopt so that restoring unsets it instead
      // of leaving it empty.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    apply(name, value);
  }
  ~Environment_override() {
    for (const auto& [name, value] : saved_) apply(name, value);
  }

private:
  static void apply(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(environment_test, getenv_utf8_gives_the_value_or_empty_text) {
  Environment_override environment;
  environment.set("TALVERO_TEST_A", "C:/Users/bogholder/AppData/æøå");
  environment.set("TALVERO_TEST_B", "");
  environment.set("TALVERO_TEST_C", std::nullopt);
  EXPECT_EQ(getenv_utf8("TALVERO_TEST_A"), "C:/Users/bogholder/AppData/æøå");
  EXPECT_EQ(getenv_utf8("TALVERO_TEST_B"), "");
  // An unset variable and an empty one both give empty text.
  EXPECT_EQ(getenv_utf8("TALVERO_TEST_C"), "");
}

TEST(environment_test, user_name_takes_the_first_variable_that_is_set) {
  struct Case {
    std::optional<std::string> username, user, logname;
    std::string expected;  // empty: the system's login name
  };
  const Case cases[] = {
      {"bogholder", "root", "root", "bogholder"},
      // An empty variable counts as not set.
      {"", "revisor", "root", "revisor"},
      {std::nullopt, std::nullopt, "ejer", "ejer"},
      {std::nullopt, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Environment_override environment;
    environment.set("USERNAME", c.username);
    environment.set("USER", c.user);
    environment.set("LOGNAME", c.logname);
    EXPECT_EQ(user_name(), c.expected.empty() ? platform::user_login_name() : c.expected);
  }
}

TEST(environment_test, computer_name_is_computername_else_the_host_name) {
  Environment_override environment;
  environment.set("COMPUTERNAME", "KONTOR-PC");
  EXPECT_EQ(computer_name(), "KONTOR-PC");
  // The destructor restores the value saved by the first set, not this nullopt.
  environment.set("COMPUTERNAME", std::nullopt);
  EXPECT_EQ(computer_name(), platform::host_name());
}

}  // namespace
}  // namespace valnor
