// A small dialog framework over plain Win32: dialogs from resource templates,
// run modally or created modelessly, with every message reaching one virtual
// member (HandleMessage) and controls bound to fields by data exchange. The
// windows are Unicode; their texts reach the fields as UTF-8.
#ifndef QUANDREL_UI_DIALOG_H
#define QUANDREL_UI_DIALOG_H

#include <functional>
#include <string>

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

    // The message box of string `stringId`, owned by this dialog.
    void ShowMessage(unsigned stringId);
    // The result of the message being handled (DWLP_MSGRESULT).
    void SetMessageResult(LRESULT result);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void AddInitialListItems();

    int templateId_;
    HWND window_ = nullptr;
    SIZE creationSize_{0, 0};
    bool modal_ = false;
    bool ending_ = false;
    int result_ = 0;
    bool exchanging_ = false;
};

}  // namespace ui

#endif
