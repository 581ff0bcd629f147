#include "printing/print_line_layout.h"

#include "core/checks.h"

#include <algorithm>
#include <stdexcept>

namespace valnor {

namespace {

constexpr int narrowest_fitting_column = 5;
// A free text is cut to no fewer characters than these while the line can widen instead.
constexpr int readable_text = 25;

int separators(const std::vector<Print_column_width>& columns) {
  return columns.empty() ? 0 : 2 * (static_cast<int>(columns.size()) - 1);
}

bool is_free(const Print_column_width& column) { return column.fits_line && !column.whole; }

// What the column needs to print its texts whole; its own width where they were not looked at.
int need(const Print_column_width& column) {
  if (!column.fits_line) return std::max(column.width, column.widest);
  return column.widest > 0 ? std::max(column.widest, column.heading) : column.width;
}

// The least the column gives way to while the line can widen instead.
int least(const Print_column_width& column) {
  if (!column.fits_line) return column.widest > 0 ? std::max(column.widest, column.heading) : column.width;
  if (column.whole) return need(column);
  return std::max({narrowest_fitting_column, column.heading,
                   column.widest > 0 ? std::min(column.widest, readable_text) : 0});
}

int sum(const std::vector<int>& widths) {
  int total = 0;
  for (const int width : widths) total += width;
  return total;
}

// Takes a character at a time from each column in turn that may give and is wider than its
// floor, until the line is no longer over or none can give.
template <class May_give, class Floor>
void narrow_in_turn(const std::vector<Print_column_width>& columns, std::vector<int>& widths, int& over,
                    May_give may_give, Floor floor) {
  bool reduced = true;
  while (over > 0 && reduced) {
    reduced = false;
    for (std::size_t i = 0; i < columns.size() && over > 0; ++i)
      if (may_give(columns[i]) && widths[i] > floor(columns[i])) {
        --widths[i];
        --over;
        reduced = true;
      }
  }
}

// The free columns share the room: those that need least keep their texts whole while that is
// within an equal share of what is left; the others share the rest, none below its floor.
void share_room(const std::vector<Print_column_width>& columns, std::vector<int>& widths, int room) {
  std::vector<std::pair<int, std::size_t>> needs;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (is_free(columns[i])) needs.emplace_back(need(columns[i]), i);
  if (needs.empty()) return;
  std::sort(needs.begin(), needs.end());
  std::vector<std::size_t> sharing;
  auto count = static_cast<int>(needs.size());
  for (const auto& [needed, i] : needs) {
    if (sharing.empty() && needed * count <= room) {
      widths[i] = needed;
      room -= needed;
      --count;
    } else {
      sharing.push_back(i);
    }
  }
  if (sharing.empty()) return;
  std::sort(sharing.begin(), sharing.end());
  const int share = room / count;
  int odd = room - share * count;
  for (const std::size_t i : sharing) {
    widths[i] = std::max(share + (odd > 0 ? 1 : 0), least(columns[i]));
    if (odd > 0) --odd;
  }
}

}  // namespace

int print_line_width(const std::vector<Print_column_width>& columns, int line_width) {
  int as_laid_out = separators(columns);
  for (const Print_column_width& column : columns)
    as_laid_out += column.fits_line ? narrowest_fitting_column : column.width;
  if (as_laid_out > line_width) return line_width;
  int needed = separators(columns);
  for (const Print_column_width& column : columns) needed += least(column);
  return std::max(line_width, needed);
}

std::vector<int> fit_print_widths(const std::vector<Print_column_width>& columns, int line_width) {
  int as_laid_out = separators(columns);
  bool any_fitting = false;
  for (const Print_column_width& column : columns) {
    as_laid_out += column.fits_line ? narrowest_fitting_column : column.width;
    any_fitting = any_fitting || column.fits_line;
  }
  if (line_width < as_laid_out) throw std::runtime_error("Intern fejl: kan ikke reducere feltbredde tilstrækkeligt");

  std::vector<int> widths;
  for (const Print_column_width& column : columns) widths.push_back(need(column));
  if (!any_fitting) return widths;

  int room = line_width - separators(columns);
  int free_needs = 0;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (is_free(columns[i])) free_needs += widths[i];
    else room -= widths[i];
  // The blank of the fixed columns goes before any text is cut.
  if (free_needs > room) {
    int lack = free_needs - room;
    const int before = lack;
    narrow_in_turn(columns, widths, lack, [](const Print_column_width& column) { return !column.fits_line; }, least);
    room += before - lack;
  }
  share_room(columns, widths, room);

  // The line as fitted: what is left over goes to the free columns in turn, or to those whose
  // texts print whole where none is free; a line too short takes from the free columns, then
  // from any fitting one, down to 5 characters.
  int over = sum(widths) + separators(columns) - line_width;
  const bool any_free = std::any_of(columns.begin(), columns.end(), is_free);
  while (over < 0)
    for (std::size_t i = 0; i < columns.size() && over < 0; ++i)
      if (any_free ? is_free(columns[i]) : columns[i].fits_line) {
        ++widths[i];
        ++over;
      }
  const auto heading_floor = [](const Print_column_width& column) {
    return std::max(narrowest_fitting_column, column.heading);
  };
  const auto fixed_floor = [](const Print_column_width&) { return narrowest_fitting_column; };
  narrow_in_turn(columns, widths, over, is_free, heading_floor);
  narrow_in_turn(columns, widths, over, [](const Print_column_width& column) { return column.fits_line; },
                 heading_floor);
  narrow_in_turn(columns, widths, over, [](const Print_column_width& column) { return column.fits_line; },
                 fixed_floor);
  check_postcondition(over == 0, "print", "over == 0");
  return widths;
}

std::vector<bool> giving_way(const std::vector<Print_column_width>& columns, const std::vector<int>& widths) {
  std::vector<bool> giving;
  for (std::size_t i = 0; i < columns.size(); ++i)
    giving.push_back(is_free(columns[i]) && columns[i].widest > 0 && i < widths.size() && widths[i] < need(columns[i]));
  return giving;
}

std::string print_line(const std::vector<Print_cell_format>& formats, const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < formats.size() && i < cells.size(); ++i) {
    if (i > 0) line += print_column_separator;
    line += format_print_cell(formats[i], cells[i]);
  }
  return line;
}

}  // namespace valnor
