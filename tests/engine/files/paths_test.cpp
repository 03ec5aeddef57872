// The paths unit: the Windows rules run here on every platform, as pure
// functions over text: which names a list may lead to, splitting and
// relative names, the one letter-case rule, and the long form.
#include "engine/files/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::NameRefusal;
using engine::NamesFrom;
using engine::PathSystem;

constexpr PathSystem kWindows = PathSystem::Windows;
constexpr PathSystem kPosix = PathSystem::Posix;

const char* RefusalName(NameRefusal refusal) {
    static const char* const kNames[] = {"none",        "network path", "device path",
                                         "device name", "data stream",  "drive-relative"};
    return kNames[int(refusal)];
}

// What a list at `list` may open for each name, and what it refuses, with
// Windows' rules; POSIX refuses nothing.
TEST(Paths, ListedNamesThatLeadAwayAreRefusedOnWindows) {
    struct Case {
        const char* list;
        const char* name;
        NameRefusal refusal;
        const char* path;  // from the list's folder, when not refused
    };
    const Case cases[] = {
        {"C:\\dl\\SUMS", "a.iso", NameRefusal::None, "C:\\dl\\a.iso"},
        {"C:\\dl\\SUMS", "sub/a.iso", NameRefusal::None, "C:\\dl\\sub/a.iso"},
        {"C:\\dl\\SUMS", "..\\a.iso", NameRefusal::None, "C:\\dl\\..\\a.iso"},
        {"C:\\dl\\SUMS", "D:\\x\\a.iso", NameRefusal::None, "D:\\x\\a.iso"},
        {"C:\\dl\\SUMS", "d:/x/a.iso", NameRefusal::None, "d:/x/a.iso"},
        {"C:\\dl\\SUMS", "COM10", NameRefusal::None, "C:\\dl\\COM10"},
        {"C:\\dl\\SUMS", "CONSOLE.txt", NameRefusal::None, "C:\\dl\\CONSOLE.txt"},
        {"C:\\dl\\SUMS", "nul-file", NameRefusal::None, "C:\\dl\\nul-file"},
        // Another computer, which would be sent the user's sign-in.
        {"C:\\dl\\SUMS", "\\\\127.0.0.1\\share\\x", NameRefusal::NetworkPath, ""},
        {"C:\\dl\\SUMS", "//host/share/x", NameRefusal::NetworkPath, ""},
        {"C:\\dl\\SUMS", "\\/host\\share", NameRefusal::NetworkPath, ""},
        {"\\\\srv\\share\\SUMS", "\\\\srv\\other\\x", NameRefusal::NetworkPath, ""},
        // ... unless the list lies on that share itself.
        {"\\\\srv\\share\\SUMS", "\\\\SRV\\Share\\dir\\x", NameRefusal::None,
         "\\\\SRV\\Share\\dir\\x"},
        {"\\\\?\\UNC\\srv\\share\\SUMS", "//srv/share/x", NameRefusal::None, "//srv/share/x"},
        {"\\\\srv\\share\\SUMS", "x", NameRefusal::None, "\\\\srv\\share\\x"},
        // Devices and the long form, which skips the system's reading of names.
        {"C:\\dl\\SUMS", "\\\\?\\UNC\\host\\share\\x", NameRefusal::DevicePath, ""},
        {"C:\\dl\\SUMS", "\\\\?\\C:\\x", NameRefusal::DevicePath, ""},
        {"C:\\dl\\SUMS", "\\\\.\\pipe\\x", NameRefusal::DevicePath, ""},
        {"C:\\dl\\SUMS", "//./PhysicalDrive0", NameRefusal::DevicePath, ""},
        {"C:\\dl\\SUMS", "\\??\\C:\\x", NameRefusal::DevicePath, ""},
        {"C:\\dl\\SUMS", "CON", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "con.txt", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "Nul.tar.gz", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "aux .txt", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "PRN.", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "sub\\COM1", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "lpt9.log", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "COM\xC2\xB9", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "CONIN$", NameRefusal::DeviceName, ""},
        {"C:\\dl\\SUMS", "C:\\dl\\com3\\x", NameRefusal::DeviceName, ""},
        // A hidden part of a file.
        {"C:\\dl\\SUMS", "a.iso:hidden", NameRefusal::DataStream, ""},
        {"C:\\dl\\SUMS", "C:\\dl\\a.iso::$DATA", NameRefusal::DataStream, ""},
        {"C:\\dl\\SUMS", "sub\\b:c\\d", NameRefusal::DataStream, ""},
        // The process's drive and its folders, not the list's.
        {"C:\\dl\\SUMS", "C:x.iso", NameRefusal::DriveRelative, ""},
        {"C:\\dl\\SUMS", "D:", NameRefusal::DriveRelative, ""},
        {"C:\\dl\\SUMS", "\\x.iso", NameRefusal::DriveRelative, ""},
        {"C:\\dl\\SUMS", "/x.iso", NameRefusal::DriveRelative, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " + " + c.name);
        const engine::ListedPath listed =
            engine::ResolveListedName(c.list, c.name, NamesFrom::ListFolder, kWindows);
        EXPECT_STREQ(RefusalName(listed.refusal), RefusalName(c.refusal));
        EXPECT_EQ(listed.path, c.path);
        if (c.refusal != NameRefusal::None) {
            EXPECT_FALSE(engine::RefusalReason(c.refusal).empty());
            // The same rules from the current folder, as the console program takes names.
            EXPECT_EQ(engine::ResolveListedName(c.list, c.name, NamesFrom::CurrentFolder, kWindows)
                          .refusal,
                      c.refusal);
        }
        // POSIX names are bytes: none of these leads elsewhere there.
        EXPECT_EQ(engine::ResolveListedName(c.list, c.name, NamesFrom::ListFolder, kPosix).refusal,
                  NameRefusal::None);
    }
    EXPECT_EQ(engine::ResolveListedName("/srv/SUMS", "x", NamesFrom::CurrentFolder, kPosix).path,
              "x");
    EXPECT_EQ(engine::RefusalReason(NameRefusal::NetworkPath), "names a network path");
}

TEST(Paths, SplitsAndRelativeNamesOnBothSystems) {
    struct Case {
        PathSystem system;
        const char* listPath;
        const char* filePath;
        const char* name;
    };
    const Case cases[] = {
        {kWindows, "C:\\Data\\Photos\\photos.sha256", "C:\\Data\\Photos\\2024\\b.jpg",
         "2024/b.jpg"},
        {kWindows, "c:\\data\\photos.sha256", "C:\\Data\\Photos\\b.jpg", "Photos/b.jpg"},
        {kWindows, "C:/Data/lists/x.md5", "C:\\Data\\Photos\\b.jpg", "../Photos/b.jpg"},
        {kWindows, "D:\\lists\\x.md5", "C:\\Data\\b.jpg", "C:/Data/b.jpg"},
        {kWindows, "\\\\server\\share\\x.md5", "\\\\SERVER\\share\\dir\\b.jpg", "dir/b.jpg"},
        {kWindows, "\\\\?\\C:\\x\\list.md5", "C:\\x\\b.jpg", "b.jpg"},
        {kWindows, "\\\\?\\UNC\\server\\share\\x.md5", "\\\\server\\share\\b.jpg", "b.jpg"},
        {kPosix, "/data/x.md5", "/Data/b.jpg", "../Data/b.jpg"},
        {kPosix, "/data/a\\b/x.md5", "/data/a\\b/c.jpg", "c.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::NameRelativeTo(c.listPath, c.filePath, c.system), c.name) << c.listPath;
    }
    EXPECT_EQ(engine::SplitPath("\\\\srv\\share\\a\\..\\b", kWindows).root, "//srv/share");
    EXPECT_EQ(engine::SplitPath("C:x", kWindows).root, "C:");
    EXPECT_EQ(engine::SplitPath("\\x", kWindows).root, "/");
    EXPECT_EQ(engine::SplitPath("C:/x", kPosix).root, "");
    EXPECT_EQ(engine::FolderOf("C:name", kWindows), "C:");
    EXPECT_EQ(engine::FileNameOf("dir\\a/b.txt", kWindows), "b.txt");
    EXPECT_EQ(engine::FileNameOf("dir\\a", kPosix), "dir\\a");
}

TEST(Paths, OneLetterCaseRuleForSameNames) {
    EXPECT_TRUE(engine::SameFileName("ReadMe.TXT", "readme.txt", kWindows));
    EXPECT_FALSE(engine::SameFileName("ReadMe.TXT", "readme.txt", kPosix));
    EXPECT_FALSE(engine::SameFileName("a.txt", "a.txt ", kWindows));
    EXPECT_EQ(engine::FoldedName("a.Txt", kWindows), engine::FoldedName("A.tXT", kWindows));
#ifdef _WIN32
    // On Windows the system's table, beyond ASCII too.
    EXPECT_TRUE(engine::SameFileName("\xC3\x84rger.txt", "\xC3\xA4RGER.TXT"));  // Ärger
    EXPECT_TRUE(engine::SameFileName("\xD0\x9F\xD0\xB0", "\xD0\xBF\xD0\x90"));  // Па, пА
#endif
}

TEST(Paths, LongPathsTakeTheLongForm) {
    const std::string folder = "C:\\" + std::string(120, 'a') + "\\" + std::string(120, 'b');
    const std::string shortPath = folder + "\\x";  // 247 characters
    EXPECT_EQ(engine::LongPathForm(shortPath), shortPath);
    const std::string longPath = folder + "/" + std::string(20, 'c') + "\\d.txt";
    EXPECT_EQ(engine::LongPathForm(longPath),
              "\\\\?\\" + folder + "\\" + std::string(20, 'c') + "\\d.txt");
    const std::string unc = "\\\\server\\share\\" + std::string(260, 'e');
    EXPECT_EQ(engine::LongPathForm(unc), "\\\\?\\UNC\\server\\share\\" + std::string(260, 'e'));
    EXPECT_EQ(engine::LongPathForm("\\\\?\\" + longPath), "\\\\?\\" + longPath);
    // Lengths as Windows counts them: one unit a character, two beyond U+FFFF.
    EXPECT_EQ(engine::Utf16Length("a\xC3\xA4\xE6\x97\xA5\xF0\x9F\x98\x80"), 5u);
    std::string wide = "C:\\" + std::string(85, 'x');
    for (int i = 0; i < 58; ++i) wide += "\xE6\x97\xA5";  // 262 bytes, 146 units: short
    EXPECT_EQ(engine::LongPathForm(wide), wide);
}

}  // namespace
