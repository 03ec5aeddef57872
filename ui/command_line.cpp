#include "command_line.h"

namespace ui {

StartRequest ParseCommandLine(const std::vector<std::string>& arguments) {
    StartRequest request;
    if (arguments.size() == 2 && arguments[0] == "/verify") {
        request.verifyPath = arguments[1];
        return request;
    }
    if (arguments.size() != 1) return request;
    const std::string& argument = arguments[0];
    if (argument == "/install" || argument == "/uninstall") {
        request.removeSettings = true;
    } else if (argument.empty() || argument[0] != '/') {
        request.path = argument;
    }
    return request;
}

}  // namespace ui
