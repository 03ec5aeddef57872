// Compiled HTML help through the system's HTML Help component, which is
// loaded on the first request.
#ifndef QUANDREL_UI_HTML_HELP_H
#define QUANDREL_UI_HTML_HELP_H

#include <string>

#include "win32.h"

namespace ui {

// Shows the topic that `callString` names ("folder\file.chm>window type", in
// UTF-8), with no owner window. Returns the help window, or null when the
// help file or the HTML Help component is missing.
HWND DisplayHelpTopic(const std::string& callString);

}  // namespace ui

#endif
