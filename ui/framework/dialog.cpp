/*
 * Implements the Win32 dialog base and its data exchange. DialogProc binds the window to its
 * Dialog through DWLP_USER at WM_INITDIALOG. There it also notes the creation DPI and size and
 * records each control's place, then routes every message through HandleMessage. At WM_NCDESTROY
 * it clears the binding, which is what makes window_ null. A DPI change rescales the font and
 * replaces controls from the recorded places, and a scheme change re-applies WindowColours.
 * DoModal and Create share the ending_/result_ state that EndDialog sets.
 */
#include "dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "dpi.h"
#include "message_box.h"
#include "ui/resources/resource.h"
#include "ui/rules/display_scale.h"
#include "unicode_text.h"

namespace ui {

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return std::string();
    std::vector<wchar_t> text(std::size_t(length) + 1, L'\0');
    // The reported length may exceed the copy, so only the copied units are converted.
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    return Utf8FromWide(std::wstring_view(text.data(), copied > 0 ? std::size_t(copied) : 0));
}

void SetWindowString(HWND window, const std::string& text) {
    SetWindowTextW(window, WideFromUtf8(text).c_str());
}

std::string ComboItemText(HWND combo, int index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
    // An index outside the list yields CB_ERR and an empty text.
    if (length == CB_ERR) return std::string();
    std::vector<wchar_t> text(std::size_t(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return Utf8FromWide(std::wstring_view(text.data(), copied > 0 ? std::size_t(copied) : 0));
}

void DataExchange::Text(int id, std::string& field) {
    HWND control = Control(id);
    if (control == nullptr) return;
    if (save_) {
        field = WindowText(control);
    } else if (WindowText(control) != field) {
        SetWindowString(control, field);
    }
}

void DataExchange::Check(int id, bool& field) {
    HWND control = Control(id);
    if (control == nullptr) return;
    if (save_) {
        field = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    } else {
        SendMessageW(control, BM_SETCHECK, field ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void DataExchange::ComboText(int id, std::string& field) {
    HWND control = Control(id);
    if (control == nullptr) return;
    if (save_) {
        const LRESULT selected = SendMessageW(control, CB_GETCURSEL, 0, 0);
        field = selected == CB_ERR ? std::string() : ComboItemText(control, int(selected));
    } else if (!field.empty()) {
        // Start index -1 searches the whole list from the top.
        SendMessageW(control, CB_SELECTSTRING, WPARAM(-1),
                     reinterpret_cast<LPARAM>(WideFromUtf8(field).c_str()));
    }
}

void DataExchange::ComboIndex(int id, int& field) {
    HWND control = Control(id);
    if (control == nullptr) return;
    if (save_) {
        const LRESULT selected = SendMessageW(control, CB_GETCURSEL, 0, 0);
        if (selected != CB_ERR) field = int(selected);
    } else if (field >= 0 && field < SendMessageW(control, CB_GETCOUNT, 0, 0)) {
        SendMessageW(control, CB_SETCURSEL, WPARAM(field), 0);
    }
}

Dialog::~Dialog() {
    // Destroy runs first; the scaled font is released after its controls are gone.
    Destroy();
    ReleaseScaledFont();
}

int Dialog::FromCreationDpi(int pixels) const {
    return ScaleToDpi(pixels, creationDpi_, dpi_);
}

int Dialog::FromBaseDpi(int pixels) const {
    return ScaleToDpi(pixels, kBaseDpi, dpi_);
}

HFONT Dialog::DialogFont() const {
    // The scaled font wins, then the template's font, then whatever the window reports.
    if (scaledFont_ != nullptr) return scaledFont_;
    if (templateFont_ != nullptr) return templateFont_;
    return window_ != nullptr ? reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0))
                              : nullptr;
}

INT_PTR Dialog::ControlColour(UINT message, WPARAM wParam, LPARAM lParam) {
    return colours_.ControlColour(message, reinterpret_cast<HDC>(wParam),
                                  reinterpret_cast<HWND>(lParam));
}

void Dialog::CaptureControlPlaces() {
    controlPlaces_.clear();
    // The dialog manager's font; it is never deleted here.
    templateFont_ = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        // A combo box's height as a window is that of its dropped list.
        RECT dropped;
        if (SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)) &&
            dropped.bottom - dropped.top > rect.bottom - rect.top) {
            // Keeping the taller height means that scaling later resizes the dropped list too.
            rect.bottom = rect.top + (dropped.bottom - dropped.top);
        }
        controlPlaces_.push_back({child, rect});
    }
}

void Dialog::ReleaseScaledFont() {
    if (scaledFont_ != nullptr) DeleteObject(scaledFont_);
    scaledFont_ = nullptr;
}

// The template's font at the current DPI, given to every control that shows
// the dialog font.
void Dialog::ScaleDialogFont() {
    // The font the controls show now, before anything changes.
    const HFONT previous = DialogFont();
    HFONT font = templateFont_;
    LOGFONTW description{};
    // Back at the creation DPI, `font` stays the template's. For example, 96 to 144 creates a
    // scaled font; 144 back to 96 switches the children to the template font and frees the scaled
    // one.
    if (dpi_ != creationDpi_ && templateFont_ != nullptr &&
        GetObjectW(templateFont_, sizeof description, &description) != 0) {
        description.lfHeight = ScaleToDpi(description.lfHeight, creationDpi_, dpi_);
        description.lfWidth = ScaleToDpi(description.lfWidth, creationDpi_, dpi_);
        if (HFONT scaled = CreateFontIndirectW(&description)) font = scaled;
    }
    // If creating the font fails while the template font is shown, nothing changes.
    if (font == nullptr || font == previous) return;
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const HFONT shown = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        // A control showing some other font of its own keeps it.
        if (shown == previous || shown == templateFont_) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
    // The font the controls showed goes once none shows it.
    ReleaseScaledFont();
    // Only a font created here is kept for deletion.
    if (font != templateFont_) scaledFont_ = font;
}

void Dialog::ApplyDpi(UINT dpi, const RECT* suggested) {
    // Zero or an unchanged DPI skips the relayout, but a suggested rectangle is still applied.
    if (dpi != 0 && dpi != dpi_ && window_ != nullptr) {
        const UINT previous = dpi_;
        dpi_ = dpi;
        ScaleDialogFont();
        for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            LayoutRect place;
            auto found = std::find_if(controlPlaces_.begin(), controlPlaces_.end(),
                                      [child](const ControlPlace& p) { return p.control == child; });
            if (found != controlPlaces_.end()) {
                const RECT& r = found->rect;
                // Each relayout starts from the creation-time place, so repeated changes do not
                // accumulate rounding.
                place = ScaleToDpi(LayoutRect{r.left, r.top, r.right, r.bottom}, creationDpi_, dpi_);
            } else {
                // Made after the window: from where it is.
                RECT r;
                GetWindowRect(child, &r);
                MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
                place = ScaleToDpi(LayoutRect{r.left, r.top, r.right, r.bottom}, previous, dpi_);
            }
            // No repaint per control; the whole window is invalidated at the end.
            MoveWindow(child, place.left, place.top, place.right - place.left,
                       place.bottom - place.top, FALSE);
        }
        OnDpiChanged(previous);
    }
    if (suggested != nullptr && window_ != nullptr) {
        // The suggested rectangle comes from WM_DPICHANGED, in screen coordinates.
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (window_ != nullptr) InvalidateRect(window_, nullptr, TRUE);
}

void Dialog::FollowColourScheme(bool force) {
    const ColourScheme scheme = SystemColourScheme();
    // Unforced, an unchanged scheme costs nothing.
    if (!force && scheme == colours_.Scheme()) return;
    colours_.Apply(window_, scheme);
    OnColoursChanged();
}

bool Dialog::Create(HWND owner) {
    // An existing window counts as success, with no second window.
    if (window_ != nullptr) return true;
    ending_ = false;
    result_ = 0;
    // `this` arrives as WM_INITDIALOG's lParam and is bound in DialogProc.
    return CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), owner, DialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

int Dialog::DoModal(HWND owner) {
    // Modal from the start: a dialog ended while it starts up (in
    // OnInitDialog) keeps its window until the loop below has seen the end.
    modal_ = true;
    if (!Create(owner)) {
        modal_ = false;
        return -1;
    }
    // Only an owner that was enabled is re-enabled later, so an owner disabled by another modal
    // dialog stays disabled.
    const bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    // As the system's own modal dialogs: shown even when the template is not,
    // unless it has already ended.
    if (!ending_) ShowWindow(window_, SW_SHOW);
    // Also ends if the window is destroyed some other way. After WM_QUIT the cleanup still runs
    // and result_ is returned: 0 unless EndDialog set it.
    RunMessageLoop([this] { return ending_ || window_ == nullptr; });
    // The owner is enabled first so that it, and no other window, becomes
    // active when the dialog goes.
    if (disableOwner) EnableWindow(owner, TRUE);
    Destroy();
    modal_ = false;
    return result_;
}

bool Dialog::RunMessageLoop(const std::function<bool()>& done) {
    MSG message;
    while (!done()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // -1 is GetMessage's error result.
        if (got == -1) return false;
        if (got == 0) {
            // WM_QUIT ends the loop and is passed on to the loop outside.
            PostQuitMessage(int(message.wParam));
            return false;
        }
        if (PreTranslateMessage(message)) continue;
        // Lets the dialog handle Tab, Enter, Esc and the other dialog keys.
        if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

void Dialog::Destroy() {
    // window_ is cleared only at WM_NCDESTROY.
    if (window_ != nullptr) DestroyWindow(window_);
}

void Dialog::EndDialog(int result) {
    result_ = result;
    ending_ = true;
    // A modal window is kept until DoModal's loop sees ending_ and destroys it.
    if (!modal_) Destroy();
}

bool Dialog::UpdateData(bool save) {
    if (window_ == nullptr) return false;
    // Restores the flag however the exchange ends.
    struct ExchangeScope {
        bool& flag;
        bool previous;
        // Puts back the earlier value, so a nested UpdateData keeps the outer flag, even when the
        // exchange throws.
        ~ExchangeScope() { flag = previous; }
    } scope{exchanging_, exchanging_};
    exchanging_ = true;
    DataExchange exchange(window_, save);
    DoDataExchange(exchange);
    return true;
}

INT_PTR Dialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog() ? TRUE : FALSE;
    case WM_DPICHANGED:
        // HIWORD holds the Y-axis DPI; lParam points to the suggested window rectangle.
        ApplyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        if (MayChangeColourScheme(message, wParam, lParam)) FollowColourScheme(false);
        // FALSE keeps the system's default handling going.
        return FALSE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
        return ControlColour(message, wParam, lParam);
    case WM_COMMAND: {
        HWND control = reinterpret_cast<HWND>(lParam);
        // A notification raised by our own data exchange.
        if (control != nullptr && exchanging_) return TRUE;
        return OnCommand(LOWORD(wParam), HIWORD(wParam), control) ? TRUE : FALSE;
    }
    default:
        return FALSE;
    }
}

bool Dialog::OnInitDialog() {
    AddInitialListItems();
    UpdateData(false);
    return true;
}

bool Dialog::OnCommand(int id, int, HWND) {
    switch (id) {
    case IDOK:
        OnOK();
        return true;
    case IDCANCEL:
        OnCancel();
        return true;
    default:
        return false;
    }
}

void Dialog::OnOK() {
    // UpdateData fails only without a window, so the dialog then stays open.
    if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void Dialog::ShowMessage(unsigned stringId) {
    ui::ShowMessage(window_, stringId);
}

void Dialog::SetMessageResult(LRESULT result) {
    if (window_ != nullptr) SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
}

// The template's "LISTITEMS" resource: per list a 16-bit control id and its
// items as zero-terminated strings up to an empty one; id 0 ends the list.
void Dialog::AddInitialListItems() {
    // The list resource shares the template's id, under the custom type "LISTITEMS".
    HRSRC found = FindResourceW(ResourceModule(), MAKEINTRESOURCEW(templateId_), L"LISTITEMS");
    if (found == nullptr) return;
    HGLOBAL loaded = LoadResource(ResourceModule(), found);
    const char* data = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (data == nullptr) return;
    const char* const end = data + SizeofResource(ResourceModule(), found);
    // Each list needs at least the two bytes of its id.
    while (end - data >= 2) {
        std::uint16_t id;
        // memcpy, since the id may sit at an odd address.
        std::memcpy(&id, data, sizeof id);
        data += sizeof id;
        if (id == 0) break;
        // Without that control, the items are still stepped over.
        HWND list = Item(id);
        while (data < end && *data != '\0') {
            const char* item = data;
            while (data < end && *data != '\0') ++data;
            if (data == end) return;  // an unterminated item: a broken resource
            if (list != nullptr) {
                SendMessageW(list, CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(WideFromUtf8(item).c_str()));
            }
            ++data;
        }
        // Steps past the terminating empty string, so the next id is read after it.
        ++data;  // the empty string that ends this list
    }
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* dialog;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<Dialog*>(lParam);
        // Later messages find the object through DWLP_USER.
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
        dialog->window_ = window;
        RECT rect;
        GetWindowRect(window, &rect);
        dialog->creationSize_ = SIZE{rect.right - rect.left, rect.bottom - rect.top};
        dialog->dpi_ = dialog->creationDpi_ = WindowDpi(window);
        // A scaled font left from an earlier window of this object would belong to gone controls.
        dialog->ReleaseScaledFont();
        TakeOverDpiScaling(window);
        // Recorded before anything else moves or rescales the controls.
        dialog->CaptureControlPlaces();
    } else {
        dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    // Messages sent while the window is created, before WM_INITDIALOG.
    if (dialog == nullptr) return FALSE;

    INT_PTR result;
    try {
        // A scheme other than light is taken before the window's own
        // start-up, which then draws its pictures in its colours.
        if (message == WM_INITDIALOG && SystemColourScheme() != ColourScheme::Light) {
            dialog->FollowColourScheme(true);
        }
        result = dialog->HandleMessage(message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        // The command is abandoned; the dialog carries on.
        ui::ShowMessage(window, IDS_OUT_OF_MEMORY);
        // TRUE keeps WM_INITDIALOG's default focus. Other exceptions are not caught here.
        result = message == WM_INITDIALOG ? TRUE : FALSE;
    }
    // WM_NCDESTROY is the window's last message. Clearing window_ ends DoModal's loop and makes
    // Destroy a no-op.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->window_ = nullptr;
        // The controls that showed it are gone.
        dialog->ReleaseScaledFont();
        dialog->controlPlaces_.clear();
    }
    return result;
}

}  // namespace ui
