/*
 * Accepts only the four standard streams and hands back an empty guard for each;
 * Utf8_console_streams keeps one guard for every stream it is given.
 */
#include "core/utf8_console_streams.h"

#include <iostream>
#include <stdexcept>

namespace valnor {

winutf8::utf8_console_guard windows_console_utf8(std::ios& stream) {
  if (&stream != &std::cin && &stream != &std::cout && &stream != &std::cerr && &stream != &std::clog)
    throw std::runtime_error("windows_console_utf8: unknown file handle");
  return {};
}

Utf8_console_streams::Utf8_console_streams(std::initializer_list<std::ios*> streams) {
  for (std::ios* stream : streams) {
    // A null entry is skipped, but a stream other than the four standard ones throws and ends the
    // setup.
    if (stream != nullptr) guards_.push_back(windows_console_utf8(*stream));
  }
}

}  // namespace valnor
