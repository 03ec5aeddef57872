// The command line: any list of arguments must ask for what the rules say.
// Exactly one argument "/install" or "/uninstall" (case-sensitive) removes
// the settings; exactly one argument not starting with '/' is a file to
// digest at once, unchanged, unless it names an existing folder; "/verify"
// and one more argument (case-sensitive) is a checksum file to verify,
// unchanged; "/folder" and one more argument, or one argument naming an
// existing folder, is a folder to make a checksum file for; anything else is
// a normal start.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/folders.h"
#include "fuzz_support.h"
#include "ui/rules/command_line.h"

namespace {

const char* const kNearMisses[] = {"/install", "/uninstall", "/INSTALL",  "/Uninstall", "/",
                                   "install",  "/install ",  " /install", "",           "/help",
                                   "/verify",  "/Verify",    "/folder",  ".",          "/FOLDER"};

std::string Argument(FuzzedDataProvider& input) {
    std::string argument = input.ConsumeRandomLengthString(64);
    // Often the switches themselves, or the switches with the fuzzed text around them.
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return kNearMisses[input.ConsumeIntegralInRange<std::size_t>(
                0, std::size(kNearMisses) - 1)];
        case 1:
            return kNearMisses[input.ConsumeIntegralInRange<std::size_t>(0, 1)] + argument;
        default:
            return argument;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<std::string> arguments(input.ConsumeIntegralInRange(0, 3));
    for (std::string& argument : arguments) argument = Argument(input);

    bool remove = false;
    std::string path;
    std::string verifyPath;
    if (arguments.size() == 2 && arguments[0] == "/verify") verifyPath = arguments[1];
    std::string folder;
    // A closing quotation mark taken literally after a backslash ("D:\")
    // stands for the backslash.
    const auto unquoted = [](std::string text) {
        if (!text.empty() && text.back() == '"') text.back() = '\\';
        return text;
    };
    if (arguments.size() == 2 && arguments[0] == "/folder") folder = unquoted(arguments[1]);
    if (arguments.size() == 1) {
        const std::string& only = arguments[0];
        remove = only == "/install" || only == "/uninstall";
        if (only.substr(0, 1) != "/") {
            const std::string named = unquoted(only);
            const bool isFolder =
                !named.empty() && engine::KindOf(named) == engine::PathKind::Directory;
            if (isFolder) {
                folder = named;
            } else {
                path = only;
            }
        }
    }
    const ui::StartRequest request = ui::ParseCommandLine(arguments);
    std::string shown = std::to_string(arguments.size()) + " arguments:";
    for (const std::string& a : arguments) shown += " \"" + a + '"';
    FUZZ_CHECK(request.removeSettings == remove, shown);
    FUZZ_CHECK(request.path == path, shown);
    FUZZ_CHECK(request.verifyPath == verifyPath, shown);
    FUZZ_CHECK(request.folderPath == folder, shown);
    return 0;
}
