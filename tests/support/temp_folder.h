// A scratch folder name of this process's own, so that test programs run at
// the same time (ctest -j, two builds) never share one.
#ifndef QUANDREL_TESTS_TEMP_FOLDER_H
#define QUANDREL_TESTS_TEMP_FOLDER_H

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

inline std::filesystem::path ProcessTempFolder(const std::string& stem) {
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    return std::filesystem::temp_directory_path() /
           ("quandrel-" + stem + "-" + std::to_string(process));
}

#endif
