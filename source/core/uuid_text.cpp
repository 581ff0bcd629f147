#include "core/uuid_text.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace valnor {

std::string new_uuid_text() {
  // Each thread keeps its own generator and so its own handle on the random source: no lock is
  // needed, and the source is opened once per thread rather than once per identifier.
  thread_local boost::uuids::random_generator generator;
  return boost::uuids::to_string(generator());
}

}  // namespace valnor
