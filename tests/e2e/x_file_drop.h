#pragma once
// Files dropped on a window as a file manager drops them: the XDND protocol's source side,
// offering the files as "text/uri-list".

#include <filesystem>
#include <vector>

struct _XDisplay;

namespace valnor::testing {

// Drops the files at the point (x, y) of the top-level window and waits, at most the bound,
// until the window has taken them or refused them. Fails the test when the window does not
// take part in XDND or does not answer in time.
void drop_files_on(_XDisplay* display, unsigned long window, int x, int y,
                   const std::vector<std::filesystem::path>& files, double bound_seconds);

}  // namespace valnor::testing
