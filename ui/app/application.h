// The application: the command line, the settings location, the version text
// and the maker's web pages.
#ifndef QUANDREL_UI_APPLICATION_H
#define QUANDREL_UI_APPLICATION_H

#include <string>
#include <vector>

#include "ui/rules/command_line.h"
#include "product.h"
#include "ui/framework/product_pages.h"
#include "ui/framework/profile.h"

namespace ui {

// The arguments of this process after the program name, in UTF-8, split the
// usual Windows way (blanks separate, double quotes group).
std::vector<std::string> CommandLineArguments();

// Deletes `programKey` under HKEY_CURRENT_USER with everything in it and,
// only when that succeeded, `makerKey` if it is left empty.
void RemoveProgramKeys(const char* programKey, const char* makerKey);

class Application {
public:
    static constexpr const char* kProductName = QUANDREL_PRODUCT_NAME;
    static constexpr const char* kMakerName = QUANDREL_MAKER_NAME;
    static constexpr int kMajorVersion = QUANDREL_VERSION_MAJOR;
    static constexpr int kMinorVersion = QUANDREL_VERSION_MINOR;
    static constexpr int kBuildNumber = QUANDREL_BUILD_NUMBER;
    static constexpr const char* kProgramKey =
        "Software\\" QUANDREL_MAKER_NAME "\\" QUANDREL_PRODUCT_NAME;
    static constexpr const char* kMakerKey = "Software\\" QUANDREL_MAKER_NAME;

    // InitInstance, then ExitInstance; the result is the exit code.
    int Run(const std::vector<std::string>& arguments);

    // Either removes the settings, or runs the main dialog until it closes.
    // Returns false: the program ends once it returns.
    bool InitInstance(const std::vector<std::string>& arguments);
    int ExitInstance();
    // Whether this run only removed the settings.
    bool MaintenanceRun() const { return maintenanceRun; }

    // Settings go to HKEY_CURRENT_USER\Software\<registryKeyName>\Quandrel\<version>.
    void SetProfileLocation(const std::string& registryKeyName);
    const Profile& GetProfile() const { return profile; }

    // "2.02", or "2.02.00337" with the build number.
    static std::string MakeVersionText(bool withBuildNumber) {
        return ProductVersionText(withBuildNumber);
    }
    // Deletes the program's key and, when empty then, the maker's key.
    static void RemoveSettingsKey();
    // The maker's web site address, then `path` (null for the home page),
    // then "?source=Quandrel.exe".
    static std::string WebPageAddress(const char* path) { return MakerWebPageAddress(path); }
    // Opens WebPageAddress(path) with the shell (or the installed WebBrowser).
    static void OpenWebPage(const char* path = nullptr) { OpenMakerWebPage(path); }

private:
    bool maintenanceRun = false;
    Profile profile;
};

}  // namespace ui

#endif
