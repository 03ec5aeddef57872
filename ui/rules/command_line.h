// What the program's command line asks for: plain text work, without
// Windows, so it is tested natively too.
#ifndef QUANDREL_UI_COMMAND_LINE_H
#define QUANDREL_UI_COMMAND_LINE_H

#include <string>
#include <vector>

namespace ui {

// What a command line asks for. `arguments` excludes the program name; all
// texts are UTF-8.
struct StartRequest {
    bool removeSettings = false;  // exactly "/install" or "/uninstall"
    std::string path;             // one argument not starting with '/': digest it at once
    std::string verifyPath;       // exactly "/verify" and a non-empty FILE: check that list alone
    // "/folder FOLDER", or one argument naming an existing folder: the dialog
    // that makes a checksum file for it, without the main window.
    std::string folderPath;
    // Two or more arguments not starting with '/', or "/compare" and one or
    // more files: the files in one file-list window at once. With /compare
    // the window opens on its "identical?" line.
    std::vector<std::string> files;
    bool compare = false;
};
StartRequest ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace ui

#endif
