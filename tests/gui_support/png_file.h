#pragma once
// Writes RGB pixels as a PNG file, for screenshots a person looks at.

#include <filesystem>
#include <vector>

namespace valnor::testing {

// Three bytes per pixel, rows from the top. Throws std::runtime_error when the file cannot
// be written.
void write_png(const std::filesystem::path& path, int width, int height, const std::vector<unsigned char>& rgb);

}  // namespace valnor::testing
