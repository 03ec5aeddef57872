// The hourglass shown while the window calculates.
#ifndef QUANDREL_UI_WAIT_CURSOR_H
#define QUANDREL_UI_WAIT_CURSOR_H

#include "win32.h"

namespace ui {

// The system's wait cursor while the window is busy. Nested Begin/End pairs
// keep the wait cursor until the outermost End, which brings back the cursor
// that was showing before.
class WaitCursor final {
public:
    void Begin();
    void End();

private:
    int depth_ = 0;
    HCURSOR previous_ = nullptr;
};

}  // namespace ui

#endif
