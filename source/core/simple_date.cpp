#include "core/simple_date.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <ostream>

#include "core/text_cleaning.h"
#include "core/timestamps.h"

namespace valnor {

namespace {

constexpr int first_year = 1900;
constexpr int last_year = 2099;
constexpr int longest_date_text = 256;

constexpr std::array<std::string_view, 12> english_abbreviations = {
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<std::string_view, 12> danish_abbreviations = {
    "jan", "feb", "mar", "apr", "maj", "jun", "jul", "aug", "sep", "okt", "nov", "dec"};
constexpr std::array<std::string_view, 12> danish_month_names = {
    "januar", "februar", "marts", "april", "maj", "juni",
    "juli", "august", "september", "oktober", "november", "december"};

[[noreturn]] void refuse_date() {
  throw Simple_date::bad_date("Datoen er ikke valid");
}

bool is_valid_date(long long year, int month, int day) {
  return year >= first_year && year <= last_year && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(static_cast<int>(year), month);
}

void append_padded(std::string& text, int value, int width) {
  char digits[16];
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  const auto length = static_cast<int>(end - digits);
  text.append(static_cast<std::size_t>(width > length ? width - length : 0), '0');
  text.append(digits, end);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Walks a cleaned date text through one written form step by step. Each step takes what it
// recognises and fails otherwise; a form matches when every step succeeds and the text is used
// up. The forms are built so that taking as much as a step can is never wrong: a run of digits
// is always followed by something that is not a digit, and a run of letters by a blank or digit.
class Form_reader {
public:
  explicit Form_reader(std::string_view text) : text_(text) {}

  // Between least and most digits, as many as stand there, read as a decimal number.
  bool digits(int least, int most, int& value) {
    value = 0;
    int count = 0;
    while (count < most && position_ < text_.size() && is_digit(text_[position_])) {
      value = value * 10 + (text_[position_] - '0');
      ++position_;
      ++count;
    }
    return count >= least;
  }

  bool letters(int least, int most, std::string_view& word) {
    const std::size_t start = position_;
    while (static_cast<int>(position_ - start) < most && position_ < text_.size() &&
           is_ascii_letter(text_[position_]))
      ++position_;
    word = text_.substr(start, position_ - start);
    return static_cast<int>(word.size()) >= least;
  }

  void blanks() {
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
  }

  bool character(char c) {
    if (position_ >= text_.size() || text_[position_] != c) return false;
    ++position_;
    return true;
  }

  void optional_character(char c) { character(c); }

  // One separator character from the set, blanks allowed on both sides. When the set holds a
  // blank, a run of blanks alone is a separator too.
  bool separator(std::string_view set) {
    const std::size_t before = position_;
    blanks();
    const bool had_blanks = position_ > before;
    if (position_ < text_.size() && text_[position_] != ' ' && set.find(text_[position_]) != std::string_view::npos) {
      ++position_;
      blanks();
      return true;
    }
    return had_blanks && set.find(' ') != std::string_view::npos;
  }

  bool at_end() const { return position_ == text_.size(); }

private:
  std::string_view text_;
  std::size_t position_ = 0;
};

struct Groups {
  int first = 0;
  int second = 0;
  int third = 0;
  int fourth = 0;
  std::string_view month_name;
};

// YYYY-MM-DD
bool read_iso(std::string_view text, Groups& groups) {
  Form_reader reader(text);
  return reader.digits(4, 4, groups.first) && reader.character('-') && reader.digits(2, 2, groups.second) &&
         reader.character('-') && reader.digits(2, 2, groups.third) && reader.at_end();
}

// D-M-YY and D-M-YYYY: the first separator may also be a slash ("7/6 2019"), the second not,
// which keeps "7/6/19" out; a year has exactly year_digits digits.
bool read_day_month_year(std::string_view text, int year_digits, Groups& groups) {
  Form_reader reader(text);
  return reader.digits(1, 2, groups.first) && reader.separator("-./ ") && reader.digits(1, 2, groups.second) &&
         reader.separator("-. ") && reader.digits(year_digits, year_digits, groups.third) && reader.at_end();
}

// A run of digit pairs and nothing else.
bool read_pairs(std::string_view text, int pairs, Groups& groups) {
  Form_reader reader(text);
  int* const targets[] = {&groups.first, &groups.second, &groups.third, &groups.fourth};
  for (int pair = 0; pair < pairs; ++pair)
    if (!reader.digits(2, 2, *targets[pair])) return false;
  return reader.at_end();
}

// "07jun19", "7 jun 2019": a day, a three-letter month and a year of exactly year_digits digits.
bool read_day_abbreviation_year(std::string_view text, int year_digits, Groups& groups) {
  Form_reader reader(text);
  if (!reader.digits(1, 2, groups.first)) return false;
  reader.blanks();
  if (!reader.letters(3, 3, groups.month_name)) return false;
  reader.blanks();
  return reader.digits(year_digits, year_digits, groups.third) && reader.at_end();
}

// "7. juni 2019": a day, perhaps a full stop, a month name of three to nine letters, a year.
bool read_day_name_year(std::string_view text, Groups& groups) {
  Form_reader reader(text);
  if (!reader.digits(1, 2, groups.first)) return false;
  reader.optional_character('.');
  reader.blanks();
  if (!reader.letters(3, 9, groups.month_name)) return false;
  reader.blanks();
  return reader.digits(4, 4, groups.third) && reader.at_end();
}

int month_of_name(std::string_view name) {
  const std::string key = trimmed_lower_case(name);
  for (std::size_t month = 0; month < danish_month_names.size(); ++month)
    if (key == english_abbreviations[month] || key == danish_abbreviations[month] || key == danish_month_names[month])
      return static_cast<int>(month) + 1;
  throw Simple_date::bad_date("Månedsnavn ikke genkendt");
}

// The first form that matches decides; when its date is not valid the text is refused,
// even if a later form could have read it otherwise.
// YYYY-MM-DD and nothing else, the form of every date in a book file, which cleaning would
// leave as it is; read without the general machinery, since a book file holds many.
bool read_stored_form(std::string_view text, Groups& groups) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const auto number = [&](std::size_t from, std::size_t length, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + length; ++i) {
      if (!is_digit(text[i])) return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  return number(0, 4, groups.first) && number(5, 2, groups.second) && number(8, 2, groups.third);
}

Simple_date parse_date(std::string_view raw_text) {
  Groups groups;
  if (read_stored_form(raw_text, groups)) return Simple_date(groups.first, groups.second, groups.third);
  const std::string text = sanitize_line(raw_text, longest_date_text);
  if (text.empty()) refuse_date();

  if (read_iso(text, groups)) return Simple_date(groups.first, groups.second, groups.third);
  if (read_day_month_year(text, 2, groups)) {
    // "1.2.05" is too easily a slip for something else to be read as 2005.
    if (groups.third <= 12) refuse_date();
    return Simple_date(2000 + groups.third, groups.second, groups.first);
  }
  if (read_day_month_year(text, 4, groups)) return Simple_date(groups.third, groups.second, groups.first);
  if (read_pairs(text, 4, groups)) {
    // No month is 19 or more, so the third pair tells DDMMYYYY from YYYYMMDD.
    if (groups.third >= 19) return Simple_date(groups.third * 100 + groups.fourth, groups.second, groups.first);
    return Simple_date(groups.first * 100 + groups.second, groups.third, groups.fourth);
  }
  if (read_pairs(text, 3, groups))
    return Simple_date((groups.third > 90 ? 1900 : 2000) + groups.third, groups.second, groups.first);
  if (read_day_abbreviation_year(text, 2, groups))
    return Simple_date(2000 + groups.third, month_of_name(groups.month_name), groups.first);
  if (read_day_abbreviation_year(text, 4, groups))
    return Simple_date(groups.third, month_of_name(groups.month_name), groups.first);
  if (read_day_name_year(text, groups))
    return Simple_date(groups.third, month_of_name(groups.month_name), groups.first);
  refuse_date();
}

std::chrono::sys_days day_number(const Simple_date& date) {
  return std::chrono::year_month_day{std::chrono::year{date.year()},
                                     std::chrono::month{static_cast<unsigned>(date.month())},
                                     std::chrono::day{static_cast<unsigned>(date.day())}};
}

void require_valid(const Simple_date& date) {
  if (!date.is_valid()) refuse_date();
}

}  // namespace

int days_in_month(int year, int month) {
  static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return lengths[month - 1];
}

Simple_date::Simple_date(int year, int month, int day) {
  if (!is_valid_date(year, month, day)) refuse_date();
  year_ = year;
  month_ = month;
  day_ = day;
}

Simple_date::Simple_date(std::string_view text) : Simple_date(parse_date(text)) {}

Simple_date Simple_date::try_parse(std::string_view text) {
  try {
    return parse_date(text);
  } catch (const std::exception&) {
    return {};
  }
}

Simple_date Simple_date::today() {
  const detail::Local_time now = detail::local_time_now();
  return Simple_date(now.year, now.month, now.day);
}

std::string Simple_date::to_iso_text() const {
  if (!is_valid()) return {};
  std::string text;
  text.reserve(10);
  append_padded(text, year_, 4);
  text += '-';
  append_padded(text, month_, 2);
  text += '-';
  append_padded(text, day_, 2);
  return text;
}

std::string Simple_date::to_long_text() const {
  if (!is_valid()) return {};
  std::string text;
  append_padded(text, day_, 1);
  text += ". ";
  text += danish_month_names[static_cast<std::size_t>(month_ - 1)];
  text += ' ';
  append_padded(text, year_, 4);
  return text;
}

void Simple_date::shift_years(int n) { *this = detail::years_moved(*this, n); }
void Simple_date::shift_months(int n) { *this = detail::months_moved(*this, n); }
void Simple_date::shift_days(int n) { *this = detail::days_moved(*this, n); }

namespace detail {

// The arithmetic runs in long long and checks the range before anything is built, so
// counts near the ends of int give the range error instead of overflowing.
Simple_date years_moved(const Simple_date& date, long long n) {
  require_valid(date);
  const long long year = date.year() + n;
  if (year < first_year || year > last_year) refuse_date();
  const int target_year = static_cast<int>(year);
  return Simple_date(target_year, date.month(), std::min(date.day(), days_in_month(target_year, date.month())));
}

Simple_date months_moved(const Simple_date& date, long long n) {
  require_valid(date);
  const long long month_index = date.year() * 12LL + (date.month() - 1) + n;
  if (month_index < first_year * 12LL || month_index > last_year * 12LL + 11) refuse_date();
  const int year = static_cast<int>(month_index / 12);
  const int month = static_cast<int>(month_index % 12) + 1;
  return Simple_date(year, month, std::min(date.day(), days_in_month(year, month)));
}

Simple_date days_moved(const Simple_date& date, long long n) {
  require_valid(date);
  static const std::chrono::sys_days first_day = day_number(Simple_date(first_year, 1, 1));
  static const std::chrono::sys_days last_day = day_number(Simple_date(last_year, 12, 31));
  const auto start = day_number(date).time_since_epoch().count();
  if (n < (first_day.time_since_epoch().count() - start) || n > (last_day.time_since_epoch().count() - start))
    refuse_date();
  const std::chrono::year_month_day moved{day_number(date) + std::chrono::days{n}};
  return Simple_date(static_cast<int>(moved.year()), static_cast<int>(static_cast<unsigned>(moved.month())),
                     static_cast<int>(static_cast<unsigned>(moved.day())));
}

}  // namespace detail

Simple_date add_years(Simple_date date, int n) { return detail::years_moved(date, n); }
Simple_date subtract_years(Simple_date date, int n) { return detail::years_moved(date, -static_cast<long long>(n)); }
Simple_date add_months(Simple_date date, int n) { return detail::months_moved(date, n); }
Simple_date subtract_months(Simple_date date, int n) { return detail::months_moved(date, -static_cast<long long>(n)); }
Simple_date add_days(Simple_date date, int n) { return detail::days_moved(date, n); }
Simple_date subtract_days(Simple_date date, int n) { return detail::days_moved(date, -static_cast<long long>(n)); }

std::ostream& operator<<(std::ostream& stream, const Simple_date& date) {
  return stream << date.to_iso_text();
}

}  // namespace valnor
