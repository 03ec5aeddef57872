/*
 * Loads strings from the executable's string table, fills their placeholders, and sends every
 * message box through a replaceable MessageSink. The default sink is a file-local object that
 * calls MessageBoxW; SetMessageSink swaps another in. ShowMessage and AskYesNo build a
 * MessageBoxRequest titled with the executable's name and hand it to whichever sink is current.
 * Texts stay UTF-8 here and become wide strings only at the system call.
 */
#include "message_box.h"

#include "unicode_text.h"

namespace ui {

namespace {

class SystemMessageBox final : public MessageSink {
public:
    void Show(const MessageBoxRequest& request) override {
        MessageBoxW(request.owner, WideFromUtf8(request.text).c_str(),
                    WideFromUtf8(request.title).c_str(), request.style);
    }
    // Returns MessageBoxW's button id, or 0 when the box could not be shown, which AskYesNo counts
    // as No.
    int Ask(const MessageBoxRequest& request) override {
        return MessageBoxW(request.owner, WideFromUtf8(request.text).c_str(),
                           WideFromUtf8(request.title).c_str(), request.style);
    }
};

SystemMessageBox systemMessageBox;
// Never null: SetMessageSink maps a null sink back to the system box.
MessageSink* messageSink = &systemMessageBox;

}  // namespace

HINSTANCE ResourceModule() {
    return GetModuleHandleW(nullptr);
}

std::string LoadResourceString(unsigned id) {
    // A string table entry is at most 4097 characters with its terminator.
    wchar_t text[4097];
    // The buffer size is given in characters; a zero or negative result gives an empty string.
    const int length = LoadStringW(ResourceModule(), id, text, int(sizeof text / sizeof text[0]));
    return Utf8FromWide(std::wstring_view(text, length > 0 ? std::size_t(length) : 0));
}

std::string LoadFilledString(unsigned id, std::initializer_list<std::string> values) {
    std::string text = LoadResourceString(id);
    int number = 1;
    for (const std::string& value : values) {
        // Each value replaces only the first mark of its number, in order; values without a mark
        // are dropped, and marks without a value stay as they are.
        const std::string mark = "%" + std::to_string(number++);
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

std::string LoadStringWithValue(unsigned id, const std::string& value) {
    std::string text = LoadResourceString(id);
    // Only the first "%s" is replaced; a text without one comes back unchanged.
    const std::size_t place = text.find("%s");
    if (place != std::string::npos) text.replace(place, 2, value);
    return text;
}

std::string ApplicationName() {
    wchar_t path[MAX_PATH + 1];
    // A path that fills the whole buffer is truncated, so it is dropped and the name comes out
    // empty.
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    std::string name = Utf8FromWide(std::wstring_view(path, length <= MAX_PATH ? length : 0));
    const std::size_t slash = name.find_last_of("\\/");
    // For example, dir\app.exe becomes app.exe here, and the last dot then cuts it to app.
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

MessageSink* SetMessageSink(MessageSink* sink) {
    // Null stands for the system box, so passing the result back restores whatever was installed
    // before.
    MessageSink* previous = messageSink == &systemMessageBox ? nullptr : messageSink;
    messageSink = sink != nullptr ? sink : &systemMessageBox;
    return previous;
}

void ShowMessage(HWND owner, unsigned stringId) {
    ShowMessage(owner, stringId, LoadResourceString(stringId));
}

void ShowMessage(HWND owner, unsigned stringId, const std::string& text) {
    MessageBoxRequest request;
    request.owner = owner;
    request.stringId = stringId;
    request.text = text;
    request.title = ApplicationName();
    request.style = MB_OK | MB_ICONEXCLAMATION;
    messageSink->Show(request);
}

bool AskYesNo(HWND owner, unsigned stringId, const std::string& text) {
    MessageBoxRequest request;
    request.owner = owner;
    request.stringId = stringId;
    request.text = text;
    request.title = ApplicationName();
    request.style = MB_YESNO | MB_ICONQUESTION;
    // Any answer but IDYES, including a failed box or a recording sink's default IDNO, counts as
    // No.
    return messageSink->Ask(request) == IDYES;
}

}  // namespace ui
