// The command line's folder requests: "/folder FOLDER", and one argument
// that names an existing folder, against files and other arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "ui/rules/command_line.h"

namespace {

namespace fs = std::filesystem;

unsigned long ProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

TEST(CommandLine, AFolderGivenOpensTheFolderChecksumsAlone) {
    // Relative names: an absolute POSIX path starts with '/', as a switch does.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    const fs::path folder =
        fs::u8path("quandrel-command-line-" + std::to_string(ProcessId()) + "-\xd0\x96");
    fs::create_directories(folder);
    const std::string folderPath = folder.u8string();
    const std::string filePath = (folder / "file.txt").u8string();
    std::ofstream(fs::u8path(filePath)) << "abc";

    struct Case {
        std::vector<std::string> arguments;
        std::string folderPath;
        std::string path;
    };
    const Case cases[] = {
        {{"/folder", folderPath}, folderPath, ""},
        {{"/folder", "no such folder"}, "no such folder", ""},  // the dialog tells
        {{"/folder", "D:\""}, "D:\\", ""},                      // "D:\" split the Windows way
        {{folderPath}, folderPath, ""},                         // as dropping it
        {{filePath}, "", filePath},
        {{"no such file"}, "", "no such file"},
        {{"/folder"}, "", ""},
        {{"/FOLDER", folderPath}, "", ""},  // case-sensitive, as /install
        {{"/folder", folderPath, "x"}, "", ""},
        {{folderPath, "/folder"}, "", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += " \"" + argument + "\"";
        const ui::StartRequest request = ui::ParseCommandLine(c.arguments);
        EXPECT_EQ(request.folderPath, c.folderPath) << shown;
        EXPECT_EQ(request.path, c.path) << shown;
        EXPECT_FALSE(request.removeSettings) << shown;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::current_path(previous);
}

// Several files open in one file-list window at once; /compare with any
// number of them opens it on its "identical?" line.
TEST(CommandLine, SeveralFilesOpenTheFileList) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> files;
        bool compare;
        std::string path;
    };
    const Case cases[] = {
        {{"a.bin", "b.bin"}, {"a.bin", "b.bin"}, false, ""},
        {{"a", "b", "c"}, {"a", "b", "c"}, false, ""},
        {{"/compare", "a.bin"}, {"a.bin"}, true, ""},
        {{"/compare", "a", "b"}, {"a", "b"}, true, ""},
        {{"a.bin"}, {}, false, "a.bin"},
        {{"/compare"}, {}, false, ""},
        {{"a", "/verify"}, {}, false, ""},
        {{"/verify", "a", "b"}, {}, false, ""},
        {{"a", ""}, {}, false, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += " \"" + argument + "\"";
        const ui::StartRequest request = ui::ParseCommandLine(c.arguments);
        EXPECT_EQ(request.files, c.files) << shown;
        EXPECT_EQ(request.compare, c.compare) << shown;
        EXPECT_EQ(request.path, c.path) << shown;
        EXPECT_TRUE(request.verifyPath.empty()) << shown;
    }
}

}  // namespace
