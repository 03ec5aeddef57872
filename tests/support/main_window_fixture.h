// The main window opened on a scratch settings key of its own, removed before
// and after each test; helpers to move it, read where its controls are, and
// read or preset its stored values.
#ifndef QUANDREL_TESTS_MAIN_WINDOW_FIXTURE_H
#define QUANDREL_TESTS_MAIN_WINDOW_FIXTURE_H

#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <cstring>
#include <memory>
#include <string>

#include "ui/main_window/main_dialog.h"
#include "ui/framework/profile.h"
#include "ui_test_support.h"

namespace ui_test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        profile.SetLocation("QuandrelTests", "MainWindow");
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
    }
    void TearDown() override {
        dialog.reset();
        SHDeleteKeyA(HKEY_CURRENT_USER, profile.KeyPath().c_str());
    }

    // A new window, reading the stored settings as the program does.
    void Open() {
        dialog = std::make_unique<ui::MainDialog>(profile);
        ASSERT_TRUE(dialog->Create());
    }
    // Destroys the window (which writes the settings) and the dialog.
    void Close() { dialog.reset(); }

    HWND Window() const { return dialog->Window(); }
    HWND Item(int id) const { return dialog->Item(id); }

    RECT WindowRect() const {
        RECT rect;
        GetWindowRect(Window(), &rect);
        return rect;
    }
    SIZE StartSize() const { return dialog->CreationSize(); }
    static LONG Width(const RECT& rect) { return rect.right - rect.left; }
    static LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

    // A child's rectangle in the dialog's client coordinates.
    RECT ClientRectOf(HWND child) const {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    RECT ControlRect(int id) const { return ClientRectOf(Item(id)); }

    // Asks for a new window size, as dragging the border would.
    void Resize(LONG width, LONG height) {
        SetWindowPos(Window(), nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void Widen(LONG pixels) {
        const RECT rect = WindowRect();
        Resize(Width(rect) + pixels, Height(rect));
    }

    // What the user does.
    void Command(int id, int code) {
        SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(Item(id)));
    }
    void Choose(int listId, int index) {
        SendMessageA(Item(listId), CB_SETCURSEL, WPARAM(index), 0);
        Command(listId, CBN_SELENDOK);
    }
    void Click(int checkBoxId, bool tick) {
        SendMessageA(Item(checkBoxId), BM_SETCHECK, tick ? BST_CHECKED : BST_UNCHECKED, 0);
        Command(checkBoxId, BN_CLICKED);
    }
    bool Checked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    int Selected(int id) const { return int(SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
    bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }

    // The stored values, read and written directly in the registry.
    std::string SectionPath() const { return profile.KeyPath() + "\\Settings"; }
    void Store(const char* name, const char* value) const {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SectionPath().c_str(), 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD(std::strlen(value) + 1));
        RegCloseKey(key);
    }
    // The string value `name`; "(missing)" or "(not a string)" otherwise.
    std::string Stored(const char* name) const {
        char value[256] = {};
        DWORD size = sizeof value - 1;
        DWORD type = 0;
        const LSTATUS status = RegGetValueA(HKEY_CURRENT_USER, SectionPath().c_str(), name,
                                            RRF_RT_ANY, &type, value, &size);
        if (status != ERROR_SUCCESS) return "(missing)";
        if (type != REG_SZ) return "(not a string)";
        return value;
    }
    // How many values the settings section holds.
    DWORD StoredValueCount() const {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath().c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS) {
            return 0;
        }
        DWORD values = 0;
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        return values;
    }

    RecordedMessages messages;
    ui::Profile profile;
    std::unique_ptr<ui::MainDialog> dialog;
};

}  // namespace ui_test

#endif
