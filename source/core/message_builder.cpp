#include "core/message_builder.h"

namespace valnor {

bool Message_builder::empty() const {
  // tellp is the length written so far, without copying the text out.
  return const_cast<std::ostringstream&>(stream_).tellp() <= 0;
}

std::ostream& operator<<(std::ostream& stream, const Message_builder& message) {
  return stream << message.str();
}

}  // namespace valnor
