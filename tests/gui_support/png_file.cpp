/*
 * Writes an RGB buffer as an 8-bit PNG with libpng, turning libpng's errors into
 * std::runtime_error through an error callback that throws. The file is held by a unique_ptr whose
 * closer runs on every way out, and the libpng structs are destroyed both on success and on a
 * caught error.
 */
#include "gui_support/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace valnor::testing {

namespace {

struct File_closer {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// libpng's error callback must not return; throwing carries the message out to the catch in
// write_png.
[[noreturn]] void png_failed(png_structp, png_const_charp message) { throw std::runtime_error(message); }

void png_warning(png_structp, png_const_charp) {}

}  // namespace

void write_png(const std::filesystem::path& path, int width, int height, const std::vector<unsigned char>& rgb) {
  // The buffer must hold exactly three bytes per pixel: 2 by 3 pixels need 18 bytes.
  if (rgb.size() != static_cast<std::size_t>(width) * height * 3) throw std::runtime_error("forkert antal pixels");
  std::unique_ptr<std::FILE, File_closer> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("kan ikke skrive " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng kunne ikke starte");
  }
  try {
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
      png_write_row(png, rgb.data() + static_cast<std::size_t>(row) * width * 3);
    png_write_end(png, nullptr);
  } catch (...) {
    png_destroy_write_struct(&png, &info);
    throw;
  }
  png_destroy_write_struct(&png, &info);
  // Flushed while the file is open, so a failure to write buffered data is still reported before
  // the closer runs.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("kan ikke skrive " + path.string());
}

}  // namespace valnor::testing
