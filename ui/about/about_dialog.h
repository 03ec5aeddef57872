// The About box: the program's name, maker and full version, the rights
// notice and licence terms, and links to the maker's web pages.
#ifndef QUANDREL_UI_ABOUT_DIALOG_H
#define QUANDREL_UI_ABOUT_DIALOG_H

#include "ui/framework/dialog.h"
#include "ui/framework/win32.h"

namespace ui {

class AboutDialog : public Dialog {
public:
    AboutDialog();
    ~AboutDialog() override;

protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    void OnDpiChanged(UINT previousDpi) override;
    // The links from the keyboard: Alt+W the maker's web site, Alt+L the
    // library's page.
    bool PreTranslateMessage(MSG& message) override;
    void OnColoursChanged() override;

private:
    void CentreOverOwner();
    void ShowBannerAndLogo();
    void PlaceBannerAndLogo();
    void CreateFonts();
    void SetNameAndVersion();
    INT_PTR ColourLabel(HDC dc, HWND label);
    void OnMouseMove(POINT point);
    void OnLeftButtonDown(POINT point);
    void ReleaseBitmapsAndFonts();

    HBITMAP bannerBitmap = nullptr;
    HBITMAP logoBitmap = nullptr;
    HBITMAP pictureBitmap = nullptr;
    HFONT boldFont = nullptr;
    HFONT underlinedFont = nullptr;
};

}  // namespace ui

#endif
