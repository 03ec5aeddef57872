#include "application.h"

#include "ui/framework/win32.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/files/paths.h"
#include "file_hand_over.h"
#include "ui/file_list/file_list_dialog.h"
#include "ui/folder_checksums/folder_checksums_dialog.h"
#include "ui/main_window/main_dialog.h"
#include "ui/framework/unicode_text.h"
#include "ui/verify/verify_dialog.h"

namespace ui {

std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (split == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(split[i]));
    LocalFree(split);
    return arguments;
}

namespace {

// Whether the key exists and holds neither subkeys nor values.
bool IsEmptyKey(const char* path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD subKeys = 0;
    DWORD values = 0;
    const LONG status = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr,
                                         nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && subKeys == 0 && values == 0;
}

}  // namespace

void RemoveProgramKeys(const char* programKey, const char* makerKey) {
    if (SHDeleteKeyA(HKEY_CURRENT_USER, programKey) != ERROR_SUCCESS) return;
    // Some versions of SHDeleteEmptyKeyA look at subkeys only; the maker's
    // values must survive, so emptiness is checked here first.
    if (IsEmptyKey(makerKey)) SHDeleteEmptyKeyA(HKEY_CURRENT_USER, makerKey);
}

int Application::Run(const std::vector<std::string>& arguments) {
    InitInstance(arguments);
    return ExitInstance();
}

bool Application::InitInstance(const std::vector<std::string>& arguments) {
    const StartRequest request = ParseCommandLine(arguments);
    if (request.removeSettings) {
        RemoveSettingsKey();
        maintenanceRun = true;
        return false;
    }

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    SetProfileLocation(kMakerName);

    if (!request.verifyPath.empty()) {
        RunVerifyDialog(nullptr, profile, request.verifyPath);
        return false;
    }
    if (!request.folderPath.empty()) {
        FolderChecksumsDialog folderDialog(profile, [this](HWND owner, const std::string& list) {
            RunVerifyDialog(owner, profile, list);
        });
        folderDialog.folderPath = request.folderPath;
        folderDialog.DoModal();
        return false;
    }
    std::string path = request.path;
    std::vector<std::string> files = request.files;
    bool compare = request.compare;
    // Explorer starts one process per selected file: the starts of a short
    // moment come together in one window.
    std::unique_ptr<FileCollector> collector;
    if (!path.empty() || (compare && files.size() == 1)) {
        collector = std::make_unique<FileCollector>(path.empty() ? files.front() : path, compare);
        if (collector->HandedOver()) return false;
        compare = collector->Compare();
        if (collector->Paths().size() > 1 || compare) {
            // In name order, as Explorer lists them; the starts came in any.
            files = collector->Paths();
            std::stable_sort(files.begin(), files.end(),
                             [](const std::string& a, const std::string& b) {
                                 return engine::FoldedName(a) < engine::FoldedName(b);
                             });
        } else {
            collector->Close();
        }
    }
    if (!files.empty()) {
        FileListDialog dialog(files, TickedAlgorithms(profile), compare);
        // The rest of a selection that starts slowly joins the open window.
        if (collector) {
            collector->Forward([&dialog](const std::string& file) {
                if (dialog.Window() == nullptr) return false;
                dialog.AddFiles({file});
                return true;
            });
        }
        dialog.DoModal();
        return false;
    }
    MainDialog dialog(profile);
    dialog.dataText = path;
    dialog.DoModal();
    return false;
}

int Application::ExitInstance() {
    // A maintenance run ends at once; a normal run has nothing left to clean up.
    return 0;
}

void Application::SetProfileLocation(const std::string& registryKeyName) {
    profile.SetLocation(registryKeyName,
                        std::string(kProductName) + "\\" + MakeVersionText(false));
}

void Application::RemoveSettingsKey() {
    RemoveProgramKeys(kProgramKey, kMakerKey);
}

}  // namespace ui
