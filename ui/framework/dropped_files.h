// The files of a drop on a window (WM_DROPFILES).
#ifndef QUANDREL_UI_DROPPED_FILES_H
#define QUANDREL_UI_DROPPED_FILES_H

#include <string>
#include <vector>

#include "win32.h"

#include <shellapi.h>

namespace ui {

// Every path of the drop, whole however long, in UTF-8; the drop is let go.
std::vector<std::string> TakeDroppedPaths(HDROP drop);

}  // namespace ui

#endif
