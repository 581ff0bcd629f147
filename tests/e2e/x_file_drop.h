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
// drop finished whenever it likes (after the boxes the drop shows). It never waits: the
// journey's driver asks it how far the drop has come, with the bound of its other steps.
class File_drag {
public:
  File_drag(_XDisplay* display, unsigned long window);
  ~File_drag();
  File_drag(const File_drag&) = delete;
  File_drag& operator=(const File_drag&) = delete;

  // Drags the files into the window to the point (x, y) and holds them there. Throws
  // std::runtime_error when the window does not take part in XDND.
  void offer(int x, int y, const std::vector<std::filesystem::path>& files);
  // Handles what the window has answered so far: drops the files once it has accepted them,
  // and is true once it has asked for them after the drop. Throws std::runtime_error when it
  // refuses them.
  bool dropped();

private:
  std::unique_ptr<Drag_source> source_;
};

}  // namespace valnor::testing
