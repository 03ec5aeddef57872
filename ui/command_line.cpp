/*
 * Turns the program's arguments into a StartRequest. "/folder PATH", or one argument naming an
 * existing directory, gives a folder. Any other single argument that is not a switch gives a file
 * path, and "/install" or "/uninstall" asks for the settings to be removed. Every other count or
 * switch leaves the request at its defaults.
 */
#include "command_line.h"

#include "engine/folders.h"

namespace ui {

StartRequest ParseCommandLine(const std::vector<std::string>& arguments) {
    StartRequest request;
    if (arguments.size() == 2 && arguments[0] == "/folder") {
        request.folderPath = arguments[1];
        return request;
    }
    if (arguments.size() != 1) return request;
    const std::string& argument = arguments[0];
    if (argument == "/install" || argument == "/uninstall") {
        request.removeSettings = true;
    } else if (argument.empty() || argument[0] != '/') {
        if (!argument.empty() && engine::KindOf(argument) == engine::PathKind::Directory) {
            request.folderPath = argument;
        } else {
            request.path = argument;
        }
    }
    return request;
}

}  // namespace ui
