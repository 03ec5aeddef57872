#include "html_help.h"

#include "unicode_text.h"

namespace ui {

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

constexpr UINT kDisplayTopic = 0x0000;  // HH_DISPLAY_TOPIC

// The component's entry point, loaded once it is first needed. A component
// that is missing is looked for again on the next request.
HtmlHelpFunction HtmlHelp() {
    static HtmlHelpFunction function = nullptr;
    if (function != nullptr) return function;
    HMODULE component = LoadLibraryW(L"hhctrl.ocx");
    if (component == nullptr) return nullptr;
    function = reinterpret_cast<HtmlHelpFunction>(
        reinterpret_cast<void*>(GetProcAddress(component, "HtmlHelpW")));
    // Stays loaded: help windows it opened live on after the call.
    if (function == nullptr) FreeLibrary(component);
    return function;
}

}  // namespace

HWND DisplayHelpTopic(const std::string& callString) {
    HtmlHelpFunction htmlHelp = HtmlHelp();
    if (htmlHelp == nullptr) return nullptr;
    return htmlHelp(nullptr, WideFromUtf8(callString).c_str(), kDisplayTopic, 0);
}

}  // namespace ui
