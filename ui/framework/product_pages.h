// The product as the windows name it (its version text) and the maker's web
// pages they link to.
#ifndef QUANDREL_UI_PRODUCT_PAGES_H
#define QUANDREL_UI_PRODUCT_PAGES_H

#include <string>

#include "product.h"

namespace ui {

// "2.02", or "2.02.00337" with the build number.
std::string ProductVersionText(bool withBuildNumber);

// The maker's web site address, then `path` (null for the home page), then
// "?source=Quandrel.exe".
std::string MakerWebPageAddress(const char* path);

// Where web addresses go. The program opens them with the shell; tests
// record them.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    virtual void Open(const std::string& address) = 0;
};

// Installs `browser` (not owned; null restores the shell) and returns the
// previous one (null for the shell).
WebBrowser* SetWebBrowser(WebBrowser* browser);

// Opens MakerWebPageAddress(path) with the shell (or the installed WebBrowser).
void OpenMakerWebPage(const char* path = nullptr);

}  // namespace ui

#endif
