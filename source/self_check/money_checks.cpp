/*
 * Checks the Money amount type against fixed expectations for its text form, parsing, empty state,
 * arithmetic and rounding. post_test_money runs seven groups in a fixed order, and each group
 * reports every case through check_equal or check_throws. A case that fails, or that throws a
 * standard exception, is recorded, and the following cases still run. The expected texts use
 * Danish notation: a dot between each group of three digits and a comma before two øre digits.
 */
#include "self_check/suites.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/money.h"
#include "self_check/self_check.h"

namespace valnor {

namespace {

// The expected texts group kroner digits in threes, from ten digits down to two. The flag given to
// to_text decides whether a minus sign is written, as mc8 and mc8a show for -1234.56.
void check_formatting() {
  check_equal(Money(20000000000.13).to_text(true), "20.000.000.000,13", "mc1");
  check_equal(Money(2000000000.13).to_text(true), "2.000.000.000,13", "mc2");
  check_equal(Money(200000000.13).to_text(true), "200.000.000,13", "mc3");
  check_equal(Money(20000000.13).to_text(true), "20.000.000,13", "mc4");
  check_equal(Money(2000000.13).to_text(true), "2.000.000,13", "mc5");
  check_equal(Money(200000.13).to_text(true), "200.000,13", "mc6");
  check_equal(Money(20000.13).to_text(true), "20.000,13", "mc7");
  check_equal(Money(-1234.56).to_text(true), "-1.234,56", "mc8");
  check_equal(Money(-1234.56).to_text(false), "1.234,56", "mc8a");
  check_equal(Money(20000.13).to_text(true), "20.000,13", "mc9");
  check_equal(Money(17).to_text(true), "17,00", "mc10");
  // Beyond 32 bits of kroner.
  check_equal(Money(std::int64_t{200000000000}).to_text(true), "200.000.000.000,00", "mc11");
  check_equal(Money(12345678).to_text(true), "12.345.678,00", "mc12");
  // Amounts below one krone keep a leading 0, and a negative one keeps its sign, so -0.8 is
  // expected as -0,80.
  check_equal(Money(0.89).to_text(true), "0,89", "mc12a");
  check_equal(Money(-0.8).to_text(true), "-0,80", "mc12b");
  check_equal(Money(0.8).to_text(true), "0,80", "mc12c");
  check_equal(Money(-0.89).to_text(true), "-0,89", "mc12d");
}

// Every written form of an amount gives exactly what the floating-point number gives.
void check_parsing() {
  check_equal(Money(12), Money(12), "mc13");
  check_equal(Money(12), Money(12), "mc14");
  check_equal(Money("1234.56"), Money(1234.56), "mc15");
  check_equal(Money("12345678"), Money(12345678), "mc17");
  check_equal(Money("12345678.90"), Money(12345678.9), "mc18");
  check_equal(Money("12345678.9"), Money(12345678.9), "mc19");
  // A comma is accepted as the decimal mark just as a dot is, with one or two øre digits.
  check_equal(Money("12345678,90"), Money(12345678.9), "mc20");
  check_equal(Money("12345678,9"), Money(12345678.9), "mc21");
  // Grouped forms are expected to equal the plain amount whichever of dot and comma separates the
  // groups, as long as the other one marks the decimals.
  check_equal(Money("12,345,678.90"), Money(12345678.9), "mc22");
  check_equal(Money("12.345.678,90"), Money(12345678.9), "mc23");
  check_equal(Money("-12.345.678,90"), Money(-12345678.9), "mc23");
  // A leading decimal mark with no kroner digits reads as 0 kroner, with or without a minus.
  check_equal(Money(".89"), Money(0.89), "mc24");
  check_equal(Money(",89"), Money(0.89), "mc24a");
  check_equal(Money(".8"), Money(0.8), "mc24b");
  check_equal(Money(",8"), Money(0.8), "mc24c");
  check_equal(Money("-.89"), Money(-0.89), "mc24d");
  check_equal(Money("-,89"), Money(-0.89), "mc24e");
  check_equal(Money("-.8"), Money(-0.8), "mc24f");
  check_equal(Money("-,8"), Money(-0.8), "mc24g");
  // Empty text gives the empty amount, not zero.
  check_equal(Money(""), Money(), "mc25");
}

void check_empty_and_truth_values() {
  // Read off amounts built from constants alone, before any parsing or arithmetic: a valid
  // zero, and an empty amount that is zero without being valid.
  const bool zero_is_valid = Money(0).is_valid();
  const bool empty_is_valid = Money().is_valid();
  const bool empty_is_null = Money().is_null();

  // Text without characters builds the empty amount, which formats as no text at all.
  const Money empty_text("");
  check_equal(empty_text.to_text(true), "", "mc26");
  check_equal(empty_text.is_valid(), false, "mc27");
  check_equal(zero_is_valid, true, "mc28");
  check_equal(empty_is_valid, false, "mc29");
  check_equal(empty_is_null, true, "mc30");
  check_equal(Money(".89").is_null(), false, "mc31");
}

// Each text must throw std::invalid_argument: a two-digit group before the decimal mark, a
// date-like text, letters, a foreign separator, and a lone minus.
void check_refused_texts() {
  check_throws<std::invalid_argument>("money ctor fail 01", [] { Money("12.345.67,89"); });
  check_throws<std::invalid_argument>("money ctor fail 02", [] { Money("12.345.67"); });
  check_throws<std::invalid_argument>("money ctor fail 03", [] { Money("12.3.2019"); });
  check_throws<std::invalid_argument>("money ctor fail 04", [] { Money("junk"); });
  check_throws<std::invalid_argument>("money ctor fail 05", [] { Money("1234!56"); });
  check_throws<std::invalid_argument>("money ctor fail 06", [] { Money("-"); });
}

void check_arithmetic() {
  check_equal(Money(2) + Money(3), Money(5), "madd1");
  check_equal(Money(2) + Money(-3), Money(-1), "madd2");
  // An empty field added to an amount leaves a valid amount; two empty fields stay empty.
  check_equal(Money() + Money(17), Money(17), "madd3");
  check_equal(!(Money() + Money()).is_valid(), true, "madd4");
  // Equality tells the empty amount from zero: two empty amounts are equal, and zero differs from
  // empty.
  check_equal(Money("") == Money(), true, "meq1");
  check_equal(Money(0) != Money(), true, "meq2");
  check_equal(-Money(-1234.56), Money(1234.56), "mumin1");
  // Negating the empty amount leaves it empty.
  check_equal(-Money() == Money(), true, "mumin2");
  check_equal(-Money(0), Money(0), "mumin3");
  // 13 øre / 2 = 6.5 øre, rounded away from zero.
  check_equal(Money(0.13) / 2.0, Money(0.07), "mdiv1");
  // Halving rounds to whole øre before the doubling, so 0.13 becomes 0.07 and then 0.14, not 0.13
  // again.
  check_equal((Money(0.13) / 2.0) * 2.0, Money(0.14), "mdivmul");
  // Zero counts as not negative.
  check_equal(Money(0).is_negative(), false, "debcr1");
  check_equal(Money(0).is_not_negative(), true, "debcr2");
}

void check_blanks_and_zero() {
  // Blanks before or after the text are ignored.
  check_equal(Money("  -1234.56").to_text(true), "-1.234,56", "ws1");
  check_equal(Money("-1234.56  ").to_text(true), "-1.234,56", "ws2");
  check_equal(Money(" 200000000000 ").to_text(true), "200.000.000.000,00", "ws3");
  // Zero is written 0,00 whichever value the sign flag has.
  check_equal(Money(0.0).to_text(true), "0,00", "ws4");
  check_equal(Money(0.0).to_text(false), "0,00", "ws5");
}

void check_parts_and_rounding() {
  // fraction and whole both carry the sign of the amount: -1.17 gives -17 øre and -1 krone.
  check_equal(Money(1.17).fraction(), 17, "mfrac1");
  check_equal(Money(-1.17).fraction(), -17, "mfrac2");
  check_equal(Money(1.17).whole(), 1, "mwhol1");
  check_equal(Money(-1.17).whole(), -1, "mwhol2");
  check_equal(Money(1.17).rounded_to_whole(), Money(1.0), "mroun1");
  check_equal(Money(1.49).rounded_to_whole(), Money(1.0), "mroun2");
  // Rounding to whole kroner moves half a krone away from zero, so 1.5 gives 2 and -1.5 gives -2,
  // while 1.49 and -1.49 go to 1 and -1.
  check_equal(Money(1.5).rounded_to_whole(), Money(2.0), "mroun3");
  check_equal(Money(-1.17).rounded_to_whole(), Money(-1.0), "mroun4");
  check_equal(Money(-1.49).rounded_to_whole(), Money(-1.0), "mroun5");
  check_equal(Money(-1.5).rounded_to_whole(), Money(-2.0), "mroun6");
}

}  // namespace

// The groups share no state, so each can be run or changed on its own.
void post_test_money() {
  check_formatting();
  check_parsing();
  check_empty_and_truth_values();
  check_refused_texts();
  check_arithmetic();
  check_blanks_and_zero();
  check_parts_and_rounding();
}

}  // namespace valnor
