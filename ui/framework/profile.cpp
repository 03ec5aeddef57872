/*
 * Reads and writes per-user string settings under HKEY_CURRENT_USER with the ANSI registry calls,
 * at the location given by SetLocation. GetString and WriteString leave the registry alone until
 * both parts of the location are non-empty. Each opens its section key for that one call, and
 * RegistryKey closes it on every return path.
 */
#include "profile.h"

#include <vector>

#include "win32.h"

namespace ui {

namespace {

// Closes a registry key when it goes out of scope.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    // Filling through this pointer while a key is already held would lose that key without closing
    // it.
    HKEY* Receive() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

void Profile::SetLocation(const std::string& registryKey, const std::string& profileName) {
    registryKey_ = registryKey;
    profileName_ = profileName;
}

std::string Profile::KeyPath() const {
    return "Software\\" + registryKey_ + "\\" + profileName_;
}

std::string Profile::GetString(const char* section, const char* entry,
                               const char* defaultValue) const {
    // An unset location yields the default without a registry call.
    if (registryKey_.empty() || profileName_.empty()) return defaultValue;
    const std::string path = KeyPath() + "\\" + section;
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS) {
        return defaultValue;
    }
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for the type and the size in bytes; other types, REG_EXPAND_SZ
    // included, give the default.
    if (RegQueryValueExA(key.Get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return defaultValue;
    }
    // The extra zero byte guarantees a terminator when the stored data lacks one; the second query
    // still fails with the default if the value has grown since the first.
    std::vector<char> buffer(size + 1, '\0');
    if (RegQueryValueExA(key.Get(), entry, nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return defaultValue;
    }
    // The stored data may or may not end with its terminator.
    return std::string(buffer.data());
}

bool Profile::WriteString(const char* section, const char* entry,
                          const std::string& value) const {
    if (registryKey_.empty() || profileName_.empty()) return false;
    const std::string path = KeyPath() + "\\" + section;
    RegistryKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, key.Receive(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The size in bytes counts the terminating zero, as REG_SZ data carries it; the string's bytes
    // are stored as ANSI text.
    return RegSetValueExA(key.Get(), entry, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          DWORD(value.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace ui
