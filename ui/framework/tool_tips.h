// Tooltips for the controls of a dialog, with their texts in the string
// table under the controls' ids.
#ifndef QUANDREL_UI_TOOL_TIPS_H
#define QUANDREL_UI_TOOL_TIPS_H

#include <string>

#include "win32.h"

namespace ui {

// Creates a tooltip control for `dialog` with one tool for each child window
// that exists now, identified by its window handle. The tooltip asks the
// dialog for each text when it needs it (WM_NOTIFY, answered by
// AnswerToolTipText). Returns the tooltip window, which goes with the
// dialog, or null when it could not be created.
HWND CreateToolTipsForChildren(HWND dialog);

// Answers a tooltip's request for the text of a tool that is identified by
// its window handle: the string whose id is the control's id, empty when the
// string table has none (no tip shows). False, leaving the request alone,
// for any other notification, a tool not identified by its window, or a
// window without a control id.
bool AnswerToolTipText(NMHDR* notification);

// The control id of the tool a tooltip asks the text of (identified by its
// window handle); 0 for any other notification or tool.
int RequestedToolControlId(const NMHDR* notification);
// Answers a tooltip's request for text with string `stringId`.
void AnswerToolTipText(NMHDR* notification, unsigned stringId);
// Answers it with `text`, which must stay as it is until the next request
// (a tooltip asking in the ANSI character set gets at most 79 characters).
void AnswerToolTipText(NMHDR* notification, const std::wstring& text);

}  // namespace ui

#endif
