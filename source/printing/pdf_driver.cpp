#include "printing/pdf_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/durable_change.h"

namespace valnor {

namespace {

// Courier's characters are 0.6 of the font size wide.
constexpr double character_width_factor = 0.6;
constexpr double line_height_factor = 1.2;

}  // namespace

Pdf_driver::Pdf_driver(const std::filesystem::path& path, int characters_per_line, bool portrait,
                       const std::string& base_font)
    : printer_(path, Pdf_geometry::a4(portrait)),
      base_font_(base_font),
      characters_per_line_(std::max(1, characters_per_line)) {
  const Pdf_geometry& geometry = printer_.geometry();
  text_x_ = mm_to_points(geometry.left_margin_mm);
  top_y_ = mm_to_points(geometry.paper_height_mm - geometry.top_margin_mm);
  font_size_ = mm_to_points(geometry.print_width_mm) / (characters_per_line_ * character_width_factor);
  line_height_ = line_height_factor * font_size_;
  lines_per_page_ = static_cast<int>(std::floor(mm_to_points(geometry.print_height_mm) / line_height_));
}

void Pdf_driver::begin_page() {
  end_page();
  printer_.begin_content_stream();
  next_line_ = 0;
  page_open_ = true;
}

void Pdf_driver::end_page() {
  if (!page_open_) return;
  printer_.end_content_stream();
  page_open_ = false;
  text_open_ = false;
}

void Pdf_driver::line_out(int line_number, std::string_view text) {
  if (!text_open_ || line_number != next_line_) position_at_line(line_number);
  printer_.line_out(text);
  ++next_line_;
}

// The baseline of line n lies at top y - (n + 1) × line height: the text object starts one
// line above the line, and each line moves down before it is shown.
void Pdf_driver::position_at_line(int line_number) {
  if (!page_open_) begin_page();
  printer_.begin_text(base_font_, font_size_, line_height_factor, text_x_, top_y_ - line_number * line_height_);
  next_line_ = line_number;
  text_open_ = true;
}

std::unique_ptr<Text_printer> make_pdf_text_printer(const Print_layout& layout, const std::filesystem::path& path) {
  platform::discard_abandoned_temporary_files_like(path);
  auto driver = std::make_unique<Pdf_driver>(path, layout.characters_per_line, layout.portrait);
  return make_text_printer(std::make_unique<Text_printer::Implementation>(std::move(driver)));
}

}  // namespace valnor
