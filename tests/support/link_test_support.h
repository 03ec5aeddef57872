// Helpers for the tests of links, pictures and tooltips: web pages recorded
// instead of opened, the pixels of a bitmap, and the mouse on a control.
#ifndef QUANDREL_TESTS_LINK_TEST_SUPPORT_H
#define QUANDREL_TESTS_LINK_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <map>
#include <string>
#include <vector>

#include "ui/app/application.h"
#include "ui/framework/picture_link.h"

namespace ui_test {

// Records the web addresses the program opens, for its lifetime.
class RecordedWebPages final : public ui::WebBrowser {
public:
    RecordedWebPages() : previous_(ui::SetWebBrowser(this)) {}
    ~RecordedWebPages() override { ui::SetWebBrowser(previous_); }
    RecordedWebPages(const RecordedWebPages&) = delete;
    RecordedWebPages& operator=(const RecordedWebPages&) = delete;

    void Open(const std::string& address) override { opened.push_back(address); }

    std::vector<std::string> opened;

private:
    ui::WebBrowser* previous_;
};

// The home page and the library page, as the links open them.
inline std::string HomePage() {
    return std::string(QUANDREL_WEB_ADDRESS) + "?source=Quandrel.exe";
}
inline std::string LibraryPage() {
    return std::string(QUANDREL_WEB_ADDRESS) + "tallisk?source=Quandrel.exe";
}

// A bitmap's pixels as colours, row by row from the top.
struct Pixels {
    LONG width = 0;
    LONG height = 0;
    std::vector<COLORREF> colours;
};

inline Pixels ReadPixels(HBITMAP bitmap) {
    Pixels pixels;
    BITMAP header{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof header, &header) == 0) return pixels;
    pixels.width = header.bmWidth;
    pixels.height = header.bmHeight;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = header.bmWidth;
    format.bmiHeader.biHeight = -header.bmHeight;  // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> quads(std::size_t(header.bmWidth) * header.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(header.bmHeight), quads.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (const RGBQUAD& q : quads) pixels.colours.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    return pixels;
}

// Expects `shown` to be bitmap `bitmapId` of the resources with the colours
// of `map` replaced and every other colour kept.
inline void ExpectMappedBitmap(HBITMAP shown, int bitmapId,
                               const std::map<COLORREF, COLORREF>& map) {
    HBITMAP original = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr),
                                                       MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP,
                                                       0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(original, nullptr) << bitmapId;
    const Pixels from = ReadPixels(original);
    DeleteObject(original);
    const Pixels to = ReadPixels(shown);
    ASSERT_EQ(to.width, from.width) << bitmapId;
    ASSERT_EQ(to.height, from.height) << bitmapId;
    std::size_t mapped = 0;
    for (std::size_t k = 0; k < from.colours.size(); ++k) {
        const auto replaced = map.find(from.colours[k]);
        const COLORREF expected = replaced == map.end() ? from.colours[k] : replaced->second;
        if (replaced != map.end()) ++mapped;
        ASSERT_EQ(to.colours[k], expected) << "bitmap " << bitmapId << " pixel " << k;
    }
    EXPECT_GT(mapped, 0u) << "bitmap " << bitmapId << " has none of the mapped colours";
}

// The centre of control `id` in client coordinates of `dialog`, as the
// point of a mouse message.
inline LPARAM CentreOf(HWND dialog, int id) {
    const RECT rect = ui::ControlRect(dialog, id);
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Moves the mouse to `point` of `dialog` (client coordinates) and tells
// whether the hand cursor shows then.
inline bool HandShowsAt(HWND dialog, LPARAM point) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetCursor(arrow);
    SendMessageA(dialog, WM_MOUSEMOVE, 0, point);
    return GetCursor() == LoadCursorA(nullptr, IDC_HAND);
}

}  // namespace ui_test

#endif
