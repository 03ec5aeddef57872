// What screen readers say of a control beyond its caption: a name that says
// what it is ("MD5 digest", "Others algorithm") and a description of its
// state ("Matches SHA256SUMS"). The control answers the accessibility
// query (WM_GETOBJECT) itself with the system's object for it, whose name
// and description come from here; its role, value and children stay the
// system's. Works alike wherever the system's accessibility objects do
// (Microsoft Active Accessibility, and UI Automation through it).
#ifndef QUANDREL_UI_ACCESSIBLE_NAMES_H
#define QUANDREL_UI_ACCESSIBLE_NAMES_H

#include <string>

#include "win32.h"

namespace ui {

// Sets the name of `control` (UTF-8); empty gives back the system's name.
void SetAccessibleName(HWND control, const std::string& name);
// Sets the description of `control` (UTF-8); empty gives back the system's.
// Screen readers are told of the change.
void SetAccessibleDescription(HWND control, const std::string& description);

// The text of a caption as a name: without its mnemonic ampersands, its
// line breaks as blanks.
std::string NameFromCaption(const std::string& caption);

}  // namespace ui

#endif
