// The per-user settings store in the registry:
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
#ifndef QUANDREL_UI_PROFILE_H
#define QUANDREL_UI_PROFILE_H

#include <string>

namespace ui {

class Profile {
public:
    // `registryKey` is usually the maker's name; `profileName` may hold
    // backslashes ("Quandrel\2.02").
    void SetLocation(const std::string& registryKey, const std::string& profileName);

    // "Software\<registry key>\<profile name>", relative to HKEY_CURRENT_USER.
    std::string KeyPath() const;

    // The string value `entry` of `section`; `defaultValue` when the section
    // or the value is missing or the value is not a string.
    std::string GetString(const char* section, const char* entry,
                          const char* defaultValue = "") const;
    // Writes `value` as a string value, creating missing keys. False when the
    // location is unset or the registry refuses.
    bool WriteString(const char* section, const char* entry, const std::string& value) const;

private:
    std::string registryKey_;
    std::string profileName_;
};

}  // namespace ui

#endif
