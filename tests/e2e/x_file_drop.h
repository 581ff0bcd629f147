#pragma once
// Files dropped on a window as a file manager drops them: the XDND protocol's source side,
// offering the files as "text/uri-list".

#include <filesystem>
#include <memory>
#include <vector>

struct _XDisplay;

namespace valnor::testing {

class Drag_source;

// One drag onto a top-level window. It lives on after the drop, so the window can report the
// drop finished whenever it likes (after the boxes the drop shows).
class File_drag {
public:
  File_drag(_XDisplay* display, unsigned long window);
  ~File_drag();
  File_drag(const File_drag&) = delete;
  File_drag& operator=(const File_drag&) = delete;

  // Drops the files at the point (x, y) of the window and waits, at most the bound, until the
  // window has asked for them. Fails the test when the window does not take part in XDND,
  // refuses the files or does not answer in time.
  void drop(int x, int y, const std::vector<std::filesystem::path>& files, double bound_seconds);

private:
  std::unique_ptr<Drag_source> source_;
};

}  // namespace valnor::testing
