#include "self_check/suites.h"

#include <string>

#include "core/md5_sum.h"
#include "self_check/self_check.h"

namespace valnor {

void post_test_md5() {
  const std::string fox = "The quick brown fox jumps over the lazy dog";

  MD5Sum nothing;
  check_equal(nothing.finalize(), "d41d8cd98f00b204e9800998ecf8427e", "md5.1:");

  check_equal(MD5Sum(fox).hex_digest(), "9e107d9d372bb6826bd81d3542a419d6", "md5.2:");

  // Fed in two pieces, the digest is that of the whole 44 bytes.
  MD5Sum pieces;
  pieces.update(fox.data(), fox.size());
  pieces.update(".", 1);
  check_equal(pieces.finalize(), "e4d909c290d0fb1ca068ffaddf22cbd0", "md5.3:");
}

}  // namespace valnor
