// The main window's anchored layout: it can grow wider than it starts, never
// narrower, taller or shorter; the boxes and lines stretch with it and the
// buttons keep their distance to the right edge.
#include "main_dialog.h"

#include "ui/framework/anchored_layout.h"
#include "ui/resources/resource.h"
#include "ui/rules/display_scale.h"

namespace ui {

namespace {

constexpr std::uint32_t kStretch = AnchorLeft | AnchorRight;
constexpr std::uint32_t kBottomRight = AnchorBottom | AnchorRight;

}  // namespace

// The controls that move, in the order they are laid out. The labels, the
// lists, the HMAC box and the algorithm check boxes keep their places.
LayoutTable MainDialog::MakeLayoutTable() {
    LayoutTable table;
    table.entries = {
        {IDC_LOGO, AnchorBottom, {}},
        {IDC_LINE_KEY, kStretch, {}},
        {IDC_BROWSE, AnchorRight, {}},
        {IDC_DATA, kStretch, {}},
        {IDC_KEY, kStretch, {}},
        {IDC_RESULT_MD2, kStretch, {}},
        {IDC_RESULT_MD4, kStretch, {}},
        {IDC_RESULT_MD5, kStretch, {}},
        {IDC_RESULT_SHA1, kStretch, {}},
        {IDC_RESULT_SHA256, kStretch, {}},
        {IDC_RESULT_SHA384, kStretch, {}},
        {IDC_RESULT_SHA512, kStretch, {}},
        {IDC_RESULT_RIPEMD160, kStretch, {}},
        {IDC_RESULT_PANAMA, kStretch, {}},
        {IDC_RESULT_TIGER, kStretch, {}},
        {IDC_RESULT_ADLER32, kStretch, {}},
        {IDC_RESULT_CRC32, kStretch, {}},
        {IDC_RESULT_EDONKEY, kStretch, {}},
        {IDC_RESULT_OTHER, kStretch, {}},
        {IDC_LINE_BOTTOM, AnchorBottom | kStretch, {}},
        {IDC_LINE_ABOVE_EDONKEY, kStretch, {}},
        {IDC_LINE_BELOW_EDONKEY, kStretch, {}},
        {IDOK, kBottomRight, {}},
        {IDCANCEL, kBottomRight, {}},
        {IDC_HELP_BUTTON, kBottomRight, {}},
        {IDC_SIZE_GRIP, kBottomRight, {}},
    };
    return table;
}

// Records the template places, before the window takes a saved size. Every
// later layout is computed from them, so nothing drifts.
void MainDialog::CaptureLayout() {
    if (Window() == nullptr) return;
    ui::CaptureLayout(Window(), capturedLayout);
    layoutTable = capturedLayout;
}

// At another DPI the captured places scale with it, and what the window
// drew for the old one is drawn again. The window's new size then lays the
// anchored controls out.
void MainDialog::OnDpiChanged(UINT) {
    layoutTable = ScaleToDpi(capturedLayout, CreationDpi(), Dpi());
    ShowLogo();
    ShowSizeGrip();
    WidenOtherAlgorithmList();
    for (int row = 0; row <= kOtherRow; ++row) ShowMarkOnBox(row);
}

// Places the anchored controls for the current client size.
void MainDialog::ApplyLayout() {
    // Size changes before the capture (while the window is being made) move
    // nothing.
    ui::ApplyLayout(Window(), layoutTable);
    if (layoutTable.Captured()) InvalidateRect(Window(), nullptr, TRUE);
}

// No narrower than the captured width, and always the creation height (both
// at the current DPI).
void MainDialog::LimitTracking(MINMAXINFO& limits) const {
    limits.ptMinTrackSize.x = layoutTable.window.right;
    limits.ptMinTrackSize.y = layoutTable.window.bottom;
    if (layoutTable.Captured()) limits.ptMaxTrackSize.y = layoutTable.window.bottom;
}

}  // namespace ui
