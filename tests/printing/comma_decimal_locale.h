#pragma once
// A process-wide locale whose decimal mark is a comma, as a Danish one has, for tests of output
// that must not depend on it.

#include <locale>

namespace valnor::testing {

class Comma_decimal_locale {
public:
  Comma_decimal_locale() : previous_(std::locale::global(std::locale(std::locale::classic(), new Comma))) {}
  ~Comma_decimal_locale() { std::locale::global(previous_); }
  Comma_decimal_locale(const Comma_decimal_locale&) = delete;
  Comma_decimal_locale& operator=(const Comma_decimal_locale&) = delete;

private:
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  std::locale previous_;
};

}  // namespace valnor::testing
