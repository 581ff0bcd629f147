/*
 * Tests MD5Sum against known digests, fed whole, in every three-way split and byte by byte, and
 * its refusal of calls out of order: hex_digest only after finalize, and no update or second
 * finalize after it. Also tests file_md5, which digests a prefix followed by a file's content, can
 * hand each block read to a reader callback, and refuses missing files, folders and named pipes
 * with messages naming the path.
 */
#include "core/md5_sum.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "support/expect_error.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

using testing::expect_runtime_error;

struct Reference {
  std::string text;
  std::string digest;
};

// Each text with its lower-case hexadecimal MD5 digest; the texts run from empty to 80 bytes, past
// one 64-byte block.
const Reference references[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    {"The quick brown fox jumps over the lazy dog.", "e4d909c290d0fb1ca068ffaddf22cbd0"},
};

TEST(md5_sum_test, gives_the_reference_digests) {
  for (const Reference& reference : references) {
    SCOPED_TRACE(reference.text);
    EXPECT_EQ(MD5Sum(reference.text).hex_digest(), reference.digest);
    // A default MD5Sum is fed by update; finalize returns the hex digest, and hex_digest gives the
    // same text afterwards.
    MD5Sum fed;
    fed.update(reference.text.data(), reference.text.size());
    EXPECT_EQ(fed.finalize(), reference.digest);
    EXPECT_EQ(fed.hex_digest(), reference.digest);
  }
}

TEST(md5_sum_test, any_split_of_the_input_gives_the_same_digest) {
  for (const Reference& reference : references) {
    SCOPED_TRACE(reference.text);
    const std::string& text = reference.text;
    // Three pieces at every pair of cut points, empty pieces included, so pieces end on
    // and across the 64-byte block boundary.
    for (std::size_t first = 0; first <= text.size(); ++first) {
      for (std::size_t second = first; second <= text.size(); ++second) {
        MD5Sum sum;
        sum.update(text.data(), first);
        sum.update(text.data() + first, second - first);
        // A null pointer with length zero must be accepted and change nothing.
        sum.update(nullptr, 0);
        sum.update(text.data() + second, text.size() - second);
        ASSERT_EQ(sum.finalize(), reference.digest) << "cut at " << first << " and " << second;
      }
    }
    MD5Sum bytewise;
    for (const char byte : text) bytewise.update(&byte, 1);
    EXPECT_EQ(bytewise.finalize(), reference.digest);
  }
}

TEST(md5_sum_test, refuses_use_out_of_order) {
  MD5Sum open;
  // hex_digest before finalize throws; a sum made from text is finalized at once, so it refuses
  // finalize and update but still gives its digest.
  expect_runtime_error([&] { open.hex_digest(); }, "MD5Sum: not finalized");

  MD5Sum finished("abc");
  expect_runtime_error([&] { finished.finalize(); }, "MD5Sum: already finalized");
  expect_runtime_error([&] { finished.update("d", 1); }, "MD5Sum: already finalized");
  EXPECT_EQ(finished.hex_digest(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(md5_sum_test, file_md5_digests_the_prefix_then_the_whole_file) {
  // Spans several 32 KiB read blocks and ends in a partial one.
  std::string large(3 * 32768 + 1001, '\0');
  // A fixed byte pattern with values 0 to 250, zeros included, so the content is neither empty nor
  // uniform.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7919 % 251);

  struct Case {
    const char* label;
    std::string content;
    std::string prefix;
    std::string expected;
  };
  const Case cases[] = {
      {"empty file, no prefix", "", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"empty file: the prefix alone", "", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"prefix and content join", "c", "ab", "900150983cd24fb0d6963f7d28e17f72"},
      {"several blocks", large, "./Talvero/", MD5Sum("./Talvero/" + large).hex_digest()},
  };
  const testing::Temporary_folder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing::write_file(folder / "data", c.content);
    EXPECT_EQ(file_md5(folder / "data", c.prefix), c.expected);
  }
}

// A reader sees every block in order while the file is digested, on a thread of its own for a
// file of a megabyte or more; the digest is the same either way, and an error of the reader
// ends both.
TEST(md5_sum_test, file_md5_hands_every_block_to_a_reader_in_order) {
  const testing::Temporary_folder folder;
  // One size under a megabyte and one over it, 3 145 745 bytes, which ends in a 17-byte partial
  // block.
  for (const std::size_t size : {std::size_t{100'000}, std::size_t{3 * 1024 * 1024 + 17}}) {
    SCOPED_TRACE(size);
    std::string content(size, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7919 % 251);
    testing::write_file(folder / "data", content);
    std::string seen;
    EXPECT_EQ(file_md5(folder / "data", "./Talvero/", [&](std::string_view block) { seen += block; }),
              MD5Sum("./Talvero/" + content).hex_digest());
    // Joined, the blocks handed to the reader are the file content alone, without the prefix.
    EXPECT_TRUE(seen == content);

    int blocks = 0;
    expect_runtime_error([&] {
      file_md5(folder / "data", "", [&](std::string_view) {
        // The reader throws at its third block; the error leaves file_md5 unchanged and no later
        // block is handed over, so blocks stays 3.
        if (++blocks == 3) throw std::runtime_error("læseren fejlede");
      });
    }, "læseren fejlede");
    EXPECT_EQ(blocks, 3);
  }
}

TEST(md5_sum_test, file_md5_reports_files_it_cannot_read) {
  const testing::Temporary_folder folder;
  const auto missing = folder / "mangler.csv";
  expect_runtime_error([&] { file_md5(missing, "x"); },
                       "Kunne ikke åbne filen \"" + missing.string() + "\"\nFilen eller mappen findes ikke.");
  // A folder or a named pipe is no file to digest; the pipe would keep the reader waiting.
  expect_runtime_error([&] { file_md5(folder.path(), "x"); },
                       "Kunne ikke åbne filen \"" + folder.path().string() + "\"\nDet er en mappe, ikke en fil.");
  // A named pipe with owner-only access; file_md5 must refuse it by its type instead of reading
  // from it.
  ASSERT_EQ(::mkfifo((folder / "kanal").c_str(), 0600), 0);
  expect_runtime_error([&] { file_md5(folder / "kanal", "x"); },
                       "Kunne ikke åbne filen \"" + (folder / "kanal").string() +
                           "\"\nDet er ikke en almindelig fil, men fx en navngiven kanal eller en enhed.");
}

}  // namespace
}  // namespace valnor
