/*
 * Counts nested Begin calls, saving the cursor only at the first and restoring it at the matching
 * last End.
 */
#include "wait_cursor.h"

namespace ui {

void WaitCursor::Begin() {
    if (depth_++ == 0) previous_ = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

void WaitCursor::End() {
    if (depth_ == 0 || --depth_ != 0) return;
    SetCursor(previous_ != nullptr ? previous_ : LoadCursorA(nullptr, IDC_ARROW));
    previous_ = nullptr;
}

}  // namespace ui
