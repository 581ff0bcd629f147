#include "core/md5_sum.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "core/message_builder.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"

namespace valnor {

namespace {

[[noreturn]] void already_finalized() {
  throw std::runtime_error("MD5Sum: already finalized");
}

std::string as_hex(const platform::Md5_digest::Bytes& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0f];
  }
  return text;
}

constexpr std::size_t block_size = 32768;

// A file at least this large is digested on a thread of its own while its blocks are read.
constexpr std::uintmax_t digest_beside_from = 1024 * 1024;

// Digests blocks, in the order they are given, on a thread of its own while the caller's
// thread goes on with them: a large file that is read and digested then takes the time of the
// slower of the two, not of both.
class Digest_thread {
public:
  explicit Digest_thread(MD5Sum& sum) : sum_(sum), thread_([this] { run(); }) {}
  ~Digest_thread() { stop(); }

  Digest_thread(const Digest_thread&) = delete;
  Digest_thread& operator=(const Digest_thread&) = delete;

  // The bytes must stay as they are until digested() has counted them.
  void add(std::string_view block) {
    {
      const std::lock_guard lock(mutex_);
      blocks_.push_back(block);
    }
    changed_.notify_all();
  }

  // Waits until that many blocks have been digested, or digesting failed.
  void wait_until_digested(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return digested_ >= count || error_; });
  }

  // Waits until every block is digested, then throws what digesting threw.
  void finish() {
    stop();
    if (error_) std::rethrow_exception(error_);
  }

private:
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !blocks_.empty() || closing_; });
      if (blocks_.empty()) return;
      const std::string_view block = blocks_.front();
      const bool failed = error_ != nullptr;
      lock.unlock();
      std::exception_ptr error;
      try {
        if (!failed) sum_.update(block.data(), block.size());
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error) error_ = error;
      blocks_.pop_front();
      ++digested_;
      changed_.notify_all();
    }
  }

  MD5Sum& sum_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string_view> blocks_;
  std::size_t digested_ = 0;
  bool closing_ = false;
  std::exception_ptr error_;
  // Last, so that it starts when everything it uses is made.
  std::thread thread_;
};

// Reads the file in a ring of blocks, each digested on the digest thread while each_block
// sees it here; a block is read again only once the digest has passed it.
void read_digesting_beside(std::ifstream& file, MD5Sum& sum,
                           const std::function<void(std::string_view block)>& each_block) {
  constexpr std::size_t ring = 4;
  std::vector<std::vector<char>> blocks(ring, std::vector<char>(block_size));
  Digest_thread digest(sum);
  std::size_t given = 0;
  do {
    if (given >= ring) digest.wait_until_digested(given - ring + 1);
    std::vector<char>& block = blocks[given % ring];
    file.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::string_view read(block.data(), static_cast<std::size_t>(file.gcount()));
    if (read.empty()) break;
    digest.add(read);
    ++given;
    each_block(read);
  } while (file.good());
  digest.finish();
}

}  // namespace

MD5Sum::MD5Sum(const std::string& text) {
  update(text.data(), text.size());
  finalize();
}

void MD5Sum::update(const void* data, std::size_t count) {
  if (finalized_) already_finalized();
  digest_.update(data, count);
}

std::string MD5Sum::finalize() {
  if (finalized_) already_finalized();
  hex_ = as_hex(digest_.finish());
  finalized_ = true;
  return hex_;
}

std::string MD5Sum::hex_digest() const {
  if (!finalized_) throw std::runtime_error("MD5Sum: not finalized");
  return hex_;
}

std::string file_md5(const std::filesystem::path& path, std::string_view prefix,
                     const std::function<void(std::string_view block)>& each_block) {
  MD5Sum sum;
  sum.update(prefix.data(), prefix.size());
  std::ifstream file;
  try {
    // A pipe or a device where a file was expected is refused at once instead of read for ever.
    file = platform::open_plain_input_stream(path, platform::Plain_input_file::Link::followed);
  } catch (const std::system_error& error) {
    throw std::runtime_error(platform::with_file_error_reason(
        Message_builder() << "Kunne ikke åbne filen \"" << path.string() << "\"", error.code(),
        platform::File_operation::reading));
  }
  std::error_code unknown;
  if (each_block && std::filesystem::file_size(path, unknown) >= digest_beside_from && !unknown) {
    read_digesting_beside(file, sum, each_block);
  } else {
    std::vector<char> block(block_size);
    do {
      file.read(block.data(), static_cast<std::streamsize>(block.size()));
      const std::string_view read(block.data(), static_cast<std::size_t>(file.gcount()));
      sum.update(read.data(), read.size());
      if (each_block && !read.empty()) each_block(read);
    } while (file.good());
  }
  // A read error (a folder, a failing disk) sets bad; the end of the file only sets eof and fail.
  if (file.bad())
    throw std::runtime_error(Message_builder() << "Fejl under læsning af filen \"" << path.string() << "\"");
  return sum.finalize();
}

}  // namespace valnor
