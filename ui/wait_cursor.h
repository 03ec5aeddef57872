// The hourglass shown while the engine calculates.
#ifndef QUANDREL_UI_WAIT_CURSOR_H
#define QUANDREL_UI_WAIT_CURSOR_H

#include "engine/calculator.h"
#include "win32.h"

namespace ui {

// Fills the engine's busy indicator with the system's wait cursor. Nested
// Begin/End pairs keep the wait cursor until the outermost End, which brings
// back the cursor that was showing before.
class WaitCursor final : public engine::BusyIndicator {
public:
    void Begin() override;
    void End() override;

private:
    int depth_ = 0;
    HCURSOR previous_ = nullptr;
};

}  // namespace ui

#endif
