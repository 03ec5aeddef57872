#include "command_line.h"

#include "engine/files/folders.h"

namespace ui {

namespace {

// A folder given as "D:\" in quotation marks reaches the program as D:" when
// split the Windows way, the backslash taking the quotation mark literally;
// no Windows path holds a quotation mark, so it stands for the backslash.
std::string FolderArgument(std::string argument) {
    if (!argument.empty() && argument.back() == '"') argument.back() = '\\';
    return argument;
}

}  // namespace

StartRequest ParseCommandLine(const std::vector<std::string>& arguments) {
    StartRequest request;
    if (arguments.size() == 2 && arguments[0] == "/verify") {
        request.verifyPath = arguments[1];
        return request;
    }
    if (arguments.size() == 2 && arguments[0] == "/folder") {
        request.folderPath = FolderArgument(arguments[1]);
        return request;
    }
    if (arguments.size() >= 2 && arguments[0] == "/compare") {
        request.files.assign(arguments.begin() + 1, arguments.end());
        request.compare = true;
        return request;
    }
    if (arguments.size() >= 2) {
        for (const std::string& argument : arguments) {
            if (argument.empty() || argument[0] == '/') return request;
        }
        request.files = arguments;
        return request;
    }
    if (arguments.size() != 1) return request;
    const std::string& argument = arguments[0];
    if (argument == "/install" || argument == "/uninstall") {
        request.removeSettings = true;
    } else if (argument.empty() || argument[0] != '/') {
        const std::string folder = FolderArgument(argument);
        if (!folder.empty() && engine::KindOf(folder) == engine::PathKind::Directory) {
            request.folderPath = folder;
        } else {
            request.path = argument;
        }
    }
    return request;
}

}  // namespace ui
