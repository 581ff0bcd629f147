#include "platform/confined_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace valnor::platform {

namespace {

[[noreturn]] void fail(int error, const std::string& name) {
  throw std::system_error(error, std::system_category(), name);
}

void require_plain_names(std::span<const std::string> components) {
  if (components.empty()) fail(EINVAL, "");
  for (const std::string& name : components)
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
      fail(EINVAL, name);
}

class Descriptor {
public:
  explicit Descriptor(int descriptor, bool owned) noexcept : descriptor_(descriptor), owned_(owned) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (owned_) ::close(descriptor_);
  }
  int get() const noexcept { return descriptor_; }
  void reset(int descriptor) noexcept {
    if (owned_) ::close(descriptor_);
    descriptor_ = descriptor;
    owned_ = true;
  }

private:
  int descriptor_;
  bool owned_;
};

// Opens every folder on the way to the last component, refusing links (O_NOFOLLOW makes a
// link fail with ELOOP), and leaves the folder holding the last component in `folder`.
void open_parent(std::span<const std::string> components, Descriptor& folder) {
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    const int next = ::openat(folder.get(), components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) fail(errno, components[i]);
    folder.reset(next);
  }
}

}  // namespace

Confined_folder::Confined_folder(const std::filesystem::path& root) {
  descriptor_ = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) fail(errno, root.string());
}

Confined_folder::~Confined_folder() {
  ::close(descriptor_);
}

void Confined_folder::make_folder(std::span<const std::string> components) const {
  require_plain_names(components);
  Descriptor parent(descriptor_, false);
  open_parent(components, parent);
  const std::string& name = components.back();
  if (::mkdirat(parent.get(), name.c_str(), 0777) == 0) return;
  if (errno != EEXIST) fail(errno, name);
  // mkdirat never follows a link in the last place, but EEXIST does not tell a folder from a
  // file or a link that is already there.
  struct stat status {};
  if (::fstatat(parent.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) fail(errno, name);
  if (S_ISLNK(status.st_mode)) fail(ELOOP, name);
  if (!S_ISDIR(status.st_mode)) fail(ENOTDIR, name);
}

Plain_output_file Confined_folder::create_file(std::span<const std::string> components) const {
  require_plain_names(components);
  Descriptor parent(descriptor_, false);
  open_parent(components, parent);
  const int file = ::openat(parent.get(), components.back().c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (file < 0) fail(errno, components.back());
  // A FIFO or device already standing in the file's place opens too (O_NONBLOCK keeps the open
  // from waiting); writing into it would send the data somewhere else.
  struct stat status {};
  if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    const int error = S_ISREG(status.st_mode) ? errno : EINVAL;
    ::close(file);
    fail(error, components.back());
  }
  return Plain_output_file(file);
}

}  // namespace valnor::platform
