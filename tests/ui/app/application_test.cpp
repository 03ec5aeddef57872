// The application's command line, version text, settings location, web
// addresses and the removal of the settings keys.
#include <gtest/gtest.h>

#include "ui/framework/win32.h"

#include <shlwapi.h>

#include <string>
#include <vector>

#include "ui/app/application.h"

namespace {

using ui::Application;

// Each row gives the arguments and what ParseCommandLine must return. Going by the rows, /install
// and /uninstall ask for removal only when they stand alone and are written in lower case. A
// single other argument becomes the path. /verify must come first and be followed by exactly one
// non-empty file. Any other mix is a normal start.
TEST(ApplicationCommandLine, DecidesBetweenRemovalAPathAndANormalStart) {
    struct Case {
        std::vector<std::string> arguments;
        bool removeSettings;
        std::string path;
        // Empty unless the row is a verify request, so most rows leave it out.
        std::string verifyPath = "";
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"/install"}, true, ""},
        {{"/uninstall"}, true, ""},
        {{"/INSTALL"}, false, ""},                  // case-sensitive
        {{"/Uninstall"}, false, ""},
        {{"/help"}, false, ""},                     // other switches are ignored
        {{"/install", "x"}, false, ""},             // two arguments: a normal start
        {{"C:\\data\\file.bin"}, false, "C:\\data\\file.bin"},
        {{"C:\\with blank\\f.txt"}, false, "C:\\with blank\\f.txt"},  // one quoted argument
        {{"relative.txt"}, false, "relative.txt"},
        {{"C:\\with", "blank.txt"}, false, ""},    // an unquoted blank makes two
        {{"/verify", "C:\\d\\SHA256SUMS"}, false, "", "C:\\d\\SHA256SUMS"},
        {{"/verify", "x.sfv"}, false, "", "x.sfv"},  // relative: the caller completes it
        {{"/verify", ""}, false, ""},               // no file: a normal start
        {{"/Verify", "x.md5"}, false, ""},          // case-sensitive
        {{"/verify"}, false, ""},                   // no file
        {{"/verify", "a", "b"}, false, ""},         // too many
        {{"x.md5", "/verify"}, false, ""},
    };
    for (const Case& c : cases) {
        const ui::StartRequest request = ui::ParseCommandLine(c.arguments);
        // A failure is labelled by the first argument, or "(none)" when there are no arguments.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(request.removeSettings, c.removeSettings) << shown;
        EXPECT_EQ(request.path, c.path) << shown;
        EXPECT_EQ(request.verifyPath, c.verifyPath) << shown;
    }
}

// Without the build number, the text keeps only the first two parts of the full version.
TEST(ApplicationVersion, ShortAndWithBuildNumber) {
    EXPECT_EQ(Application::MakeVersionText(false), "2.02");
    EXPECT_EQ(Application::MakeVersionText(true), "2.02.00337");
}

TEST(ApplicationProfile, SettingsLiveUnderMakerProductAndVersion) {
    Application application;
    // The key path is built from the given maker name, followed by the product and the short
    // version.
    application.SetProfileLocation("Ferrowby");
    EXPECT_EQ(application.GetProfile().KeyPath(), "Software\\Ferrowby\\Quandrel\\2.02");
}

TEST(ApplicationWebPage, AddressNamesThePageAndTheProgram) {
    const std::string site = QUANDREL_WEB_ADDRESS;
    ASSERT_FALSE(site.empty());
    // Page names are appended straight after the site, so the site must end in '/'.
    EXPECT_EQ(site.back(), '/');
    // nullptr names no page, which gives the site root plus the source query.
    EXPECT_EQ(Application::WebPageAddress(nullptr), site + "?source=Quandrel.exe");
    EXPECT_EQ(Application::WebPageAddress("tallisk"), site + "tallisk?source=Quandrel.exe");
}

// Keys under HKEY_CURRENT_USER\Software\QuandrelTests stand in for the
// program's and the maker's keys.
class RemoveKeysTest : public ::testing::Test {
protected:
    static constexpr const char* kMaker = "Software\\QuandrelTests\\Maker";
    static constexpr const char* kProgram = "Software\\QuandrelTests\\Maker\\Program";

    // SetUp and TearDown both wipe the whole test tree, so keys left by a crashed run cannot leak
    // into the next.
    void SetUp() override { SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\QuandrelTests"); }
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\QuandrelTests"); }

    static void CreateKey(const std::string& path) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void SetValue(const std::string& path, const char* name) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Two bytes: the character and its terminating null, which REG_SZ data includes.
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2);
        RegCloseKey(key);
    }
    static bool Exists(const std::string& path) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }
};

TEST_F(RemoveKeysTest, TheMakersKeyGoesOnlyWhenNothingElseIsInIt) {
    struct Case {
        const char* name;
        bool programKey;       // the program's key exists, with versions and values
        const char* otherKey;  // a further key under the maker's, or null
        bool makerValue;       // a value directly in the maker's key
        bool makerRemains;
    };
    // Any subkey other than the program's, or any value directly in the maker's key, keeps the
    // maker's key. Without a program key nothing is deleted, so even an empty maker's key stays.
    const Case cases[] = {
        {"only the program", true, nullptr, false, false},
        {"another product", true, "Other", false, true},
        {"a value of the maker", true, nullptr, true, true},
        {"no program key", false, nullptr, false, true},  // nothing deleted, so nothing else
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateKey(kMaker);
        if (c.programKey) {
            SetValue(std::string(kProgram) + "\\2.02\\Settings", "CheckBoxes");
            SetValue(std::string(kProgram) + "\\1.00\\Settings", "WndRect");
        }
        // A sibling product's key, which must survive the removal.
        if (c.otherKey != nullptr) CreateKey(std::string(kMaker) + "\\" + c.otherKey);
        if (c.makerValue) SetValue(kMaker, "Owner");

        ui::RemoveProgramKeys(kProgram, kMaker);

        EXPECT_FALSE(Exists(kProgram));
        EXPECT_EQ(Exists(kMaker), c.makerRemains);
        // The cases share one key tree, so the maker's key is cleared after each case.
        SHDeleteKeyA(HKEY_CURRENT_USER, kMaker);
    }
}

}  // namespace
