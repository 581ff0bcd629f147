/*
 * Reads the start of the file into a Buffer and returns the code and extension of the first format
 * test that holds; no match returns code 0 with an empty extension.
 */
#include "core/file_type.h"

#include "core/buffer.h"

namespace valnor {

File_type detect_file_type(const std::filesystem::path& path) {
  Buffer buffer(path);
  if (buffer.is_pdf()) return {1, "pdf"};
  if (buffer.is_jpg()) return {2, "jpg"};
  if (buffer.is_tiff()) return {3, "tiff"};
  if (buffer.is_png()) return {4, "png"};
  if (buffer.is_webp()) return {5, "webp"};
  return {};
}

}  // namespace valnor
