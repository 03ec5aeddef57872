/*
 * Formats the product version and builds the maker's web page addresses from build-time product
 * constants. It opens those addresses through a replaceable WebBrowser, whose default hands them
 * to the shell. SetWebBrowser treats null as the shell both ways: passing null restores it, and
 * null is returned when it was current.
 */
#include "product_pages.h"

#include "win32.h"

#include <shellapi.h>

#include <cstdio>

#include "unicode_text.h"

namespace ui {

namespace {

class ShellWebBrowser final : public WebBrowser {
public:
    void Open(const std::string& address) override {
        ShellExecuteW(nullptr, L"open", WideFromUtf8(address).c_str(), nullptr, nullptr,
                      SW_SHOWNORMAL);
    }
};

ShellWebBrowser shellWebBrowser;
WebBrowser* webBrowser = &shellWebBrowser;

}  // namespace

std::string ProductVersionText(bool withBuildNumber) {
    char text[64];
    if (withBuildNumber) {
        // The minor number is padded to two digits and the build to five, so 2, 2 and 337 give
        // "2.02.00337".
        std::snprintf(text, sizeof text, "%d.%02d.%05d", QUANDREL_VERSION_MAJOR,
                      QUANDREL_VERSION_MINOR, QUANDREL_BUILD_NUMBER);
    } else {
        std::snprintf(text, sizeof text, "%d.%02d", QUANDREL_VERSION_MAJOR, QUANDREL_VERSION_MINOR);
    }
    return text;
}

std::string MakerWebPageAddress(const char* path) {
    std::string address = QUANDREL_WEB_ADDRESS;
    if (path != nullptr) address += path;
    // The source query is added to every address, the home page's included, right after the path
    // as given.
    address += "?source=";
    address += QUANDREL_PRODUCT_NAME;
    address += ".exe";
    return address;
}

WebBrowser* SetWebBrowser(WebBrowser* browser) {
    WebBrowser* previous = webBrowser == &shellWebBrowser ? nullptr : webBrowser;
    // Never leaves webBrowser null, so OpenMakerWebPage always has a target.
    webBrowser = browser != nullptr ? browser : &shellWebBrowser;
    return previous;
}

void OpenMakerWebPage(const char* path) {
    // The shell's answer is not examined: there is nothing to tell the user.
    webBrowser->Open(MakerWebPageAddress(path));
}

}  // namespace ui
