// Texts from the resources and the program's message boxes.
#ifndef QUANDREL_UI_MESSAGE_BOX_H
#define QUANDREL_UI_MESSAGE_BOX_H

#include <initializer_list>
#include <string>

#include "win32.h"

namespace ui {

// The module that holds the resources: the running executable.
HINSTANCE ResourceModule();

// A string of the string table, in UTF-8; empty when the id has none.
std::string LoadResourceString(unsigned id);
// The same with %1, %2, ... replaced by `values`.
std::string LoadFilledString(unsigned id, std::initializer_list<std::string> values);
// The same with its "%s" replaced by `value`.
std::string LoadStringWithValue(unsigned id, const std::string& value);

// The executable's file name without folder and extension ("Quandrel").
std::string ApplicationName();

// Everything that makes up one message box.
struct MessageBoxRequest {
    HWND owner = nullptr;
    unsigned stringId = 0;  // the string the text comes from
    std::string text;  // UTF-8, as the title
    std::string title;
    UINT style = 0;
};

// Where message boxes go. The program shows them; tests record them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const MessageBoxRequest& request) = 0;
    // A question: the button that answered it (IDYES, IDNO). A sink that
    // only records shows it and answers No.
    virtual int Ask(const MessageBoxRequest& request) {
        Show(request);
        return IDNO;
    }
};

// Installs `sink` (not owned; null restores the real message box) and returns
// the previous one (null for the real message box).
MessageSink* SetMessageSink(MessageSink* sink);

// A message box with an OK button and the exclamation icon, titled with the
// application name, showing string `stringId`.
void ShowMessage(HWND owner, unsigned stringId);
// The same with a text built by the caller; `stringId` names the message.
void ShowMessage(HWND owner, unsigned stringId, const std::string& text);
// A question with Yes and No buttons, titled with the application name; true
// for Yes.
bool AskYesNo(HWND owner, unsigned stringId, const std::string& text);

}  // namespace ui

#endif
