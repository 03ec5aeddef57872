// A small dialog framework over plain Win32: dialogs from resource templates,
// run modally or created modelessly, with every message reaching one virtual
// member (HandleMessage) and controls bound to fields by data exchange. The
// windows are Unicode; their texts reach the fields as UTF-8. Every dialog
// follows the display scale (it is laid out again at a new DPI) and the
// system's light or dark mode.
#ifndef QUANDREL_UI_DIALOG_H
#define QUANDREL_UI_DIALOG_H

#include <functional>
#include <string>
#include <vector>

#include "colour_scheme.h"
#include "win32.h"

namespace ui {

// Moves values between the controls and the fields of one dialog, in the
// direction given at construction.
class DataExchange {
public:
    DataExchange(HWND dialog, bool save) : dialog_(dialog), save_(save) {}

    bool Saving() const { return save_; }

    // The window text of an edit control. A control that already shows the
    // field's text is not rewritten.
    void Text(int id, std::string& field);
    // The state of a check box.
    void Check(int id, bool& field);
    // The text of a drop-down list's selected item; empty when nothing is
    // selected. Loading selects the first item that begins with the text
    // (any case); an empty text, or one that begins no item, leaves the
    // selection as it is.
    void ComboText(int id, std::string& field);
    // The index of a drop-down list's selected item. Saving keeps the field
    // while nothing is selected; loading selects only an index the list has.
    void ComboIndex(int id, int& field);

private:
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    HWND dialog_;
    bool save_;
};

// The text of a window, of any length.
std::string WindowText(HWND window);
// Sets the text of a window from UTF-8.
void SetWindowString(HWND window, const std::string& text);
// The text of item `index` of a combo box; empty when there is none.
std::string ComboItemText(HWND combo, int index);

class Dialog {
public:
    explicit Dialog(int templateId) : templateId_(templateId) {}
    // A window still open is destroyed, but derived classes are already gone
    // by then: a derived class that handles WM_DESTROY destroys it itself.
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the dialog, runs its message loop until EndDialog (called in
    // OnInitDialog too) and destroys it; `owner` is disabled meanwhile.
    // Returns EndDialog's result, or -1 when the window could not be created.
    int DoModal(HWND owner = nullptr);
    // Creates the dialog without a loop of its own (the caller's loop, or a
    // test, drives it). EndDialog then destroys the window.
    bool Create(HWND owner = nullptr);
    // Destroys the window, if there is one.
    void Destroy();
    // Ends the dialog with `result`.
    void EndDialog(int result);

    HWND Window() const { return window_; }
    HWND Item(int id) const { return GetDlgItem(window_, id); }

    // Reads all bound controls into the fields (save) or writes all fields
    // into the controls. Control notifications raised meanwhile are not
    // handled. False when there is no window.
    bool UpdateData(bool save);

    // The window's size in pixels when it was created from the template.
    SIZE CreationSize() const { return creationSize_; }

    // The DPI the window is laid out for, and the one its template was laid
    // out at when it was made (96 at 100%).
    UINT Dpi() const { return dpi_; }
    UINT CreationDpi() const { return creationDpi_; }
    // `pixels` measured when the window was made, at the current DPI.
    int FromCreationDpi(int pixels) const;
    // `pixels` at 100%, at the current DPI.
    int FromBaseDpi(int pixels) const;
    // The font the controls of the template use, at the current DPI.
    HFONT DialogFont() const;
    // The colours of the window's scheme.
    const WindowColours& Colours() const { return colours_; }

protected:
    // Binds each control to its field.
    virtual void DoDataExchange(DataExchange&) {}

    // Every message of the dialog, with the meaning of a dialog procedure's
    // result: nonzero when handled (a message that needs a result other than
    // TRUE gets it from SetMessageResult, or returns it for the messages whose
    // result a dialog procedure returns directly); zero leaves the message to
    // the system's default handling. The base handles WM_INITDIALOG and
    // WM_COMMAND; derived classes switch on their own messages first.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Default: the initial list items of the template, then UpdateData(false).
    // True gives the focus to the first control in tab order.
    virtual bool OnInitDialog();
    // Commands and control notifications; true when handled. Default: IDOK
    // runs OnOK, IDCANCEL runs OnCancel.
    virtual bool OnCommand(int id, int code, HWND control);
    // Default: UpdateData(true), then EndDialog(IDOK).
    virtual void OnOK();
    // Default: EndDialog(IDCANCEL).
    virtual void OnCancel();
    // Sees each message of the message loop before it is dispatched; true
    // when the message was consumed.
    virtual bool PreTranslateMessage(MSG&) { return false; }
    // Runs the thread's messages, through PreTranslateMessage and the dialog's
    // keyboard handling, until `done` holds: DoModal's loop, and a wait that
    // keeps the window answering. False when WM_QUIT came first; it is posted
    // again for the loop outside.
    bool RunMessageLoop(const std::function<bool()>& done);

    // After the window was laid out again for a new DPI (WM_DPICHANGED): the
    // dialog font and every control's place at the new DPI are set already;
    // a window redoes here what it made itself (bitmaps, fonts of its own,
    // its anchored layout, column widths). The window takes its new size
    // after this.
    virtual void OnDpiChanged(UINT /*previousDpi*/) {}
    // After the colour scheme changed (and once before OnInitDialog in a
    // dark or high-contrast scheme): what the window draws itself repaints.
    virtual void OnColoursChanged() {}
    WindowColours& OwnColours() { return colours_; }
    // The colours of a WM_CTLCOLOR* message under the window's scheme (0 in
    // light, for the system's).
    INT_PTR ControlColour(UINT message, WPARAM wParam, LPARAM lParam);

    // The message box of string `stringId`, owned by this dialog.
    void ShowMessage(unsigned stringId);
    // The result of the message being handled (DWLP_MSGRESULT).
    void SetMessageResult(LRESULT result);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void AddInitialListItems();
    // Where the controls were once the window was made, for laying them out
    // again at another DPI without rounding drift.
    void CaptureControlPlaces();
    void ApplyDpi(UINT dpi, const RECT* suggested);
    void ScaleDialogFont();
    void ReleaseScaledFont();
    void FollowColourScheme(bool force);

    struct ControlPlace {
        HWND control;
        RECT rect;  // client coordinates; a combo box's with its dropped list
    };

    int templateId_;
    HWND window_ = nullptr;
    SIZE creationSize_{0, 0};
    bool modal_ = false;
    bool ending_ = false;
    int result_ = 0;
    bool exchanging_ = false;
    UINT dpi_ = 96;
    UINT creationDpi_ = 96;
    std::vector<ControlPlace> controlPlaces_;
    HFONT templateFont_ = nullptr;  // the dialog manager's
    HFONT scaledFont_ = nullptr;    // ours, at a DPI other than the creation's
    WindowColours colours_;
};

}  // namespace ui

#endif
