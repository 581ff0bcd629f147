#pragma once
// Tiny voucher files that carry only the first bytes by which their type is known.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace valnor::testing {

inline const std::string pdf_bytes = "%PDF-1.4\n% bilag\n";
inline const std::string jpeg_bytes = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
inline const std::string png_bytes = std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
inline const std::string tiff_bytes = std::string("II*\x00\x08\x00\x00\x00\x00\x00", 10);
inline const std::string webp_bytes = std::string("RIFF\x24\x00\x00\x00WEBPVP8 \x18\x00\x00\x00\x00\x00\x00\x00", 24);
inline const std::string text_bytes = "Husleje marts\n";

// Runs the action and checks that it throws std::runtime_error (or a kind of it) with the text.
template <class Action>
void expect_runtime_error(Action action, const std::string& text) {
  try {
    action();
    ADD_FAILURE() << "nothing thrown, expected: " << text;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), text);
  }
}

}  // namespace valnor::testing
