// Whether the clipboard's text stands for a result the window shows: the
// rule that marks a result box. Plain text work, without Windows.
#ifndef QUANDREL_UI_CLIPBOARD_MATCH_H
#define QUANDREL_UI_CLIPBOARD_MATCH_H

#include <string_view>

namespace ui {

// True when `clipboard`, trimmed of surrounding white space, is `result` in
// any letter case, or is one checksum line whose hex field is:
//   HEX  name       HEX *name       (md5sum, sha256sum; also with a leading
//                                    backslash, as they write escaped names)
//   NAME (name) = HEX                (BSD style)
// An empty result matches nothing.
bool MatchesClipboard(std::string_view result, std::string_view clipboard);

}  // namespace ui

#endif
