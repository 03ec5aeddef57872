// Paths at the platform's edge: the form every Windows call of the engine
// takes a path in, and the letter case rule names follow. One unit per
// platform (system_paths_win32.cpp, system_paths_posix.cpp).
#ifndef QUANDREL_ENGINE_SYSTEM_PATHS_H
#define QUANDREL_ENGINE_SYSTEM_PATHS_H

#include <string>
#include <string_view>

namespace engine {

#ifdef _WIN32
// The path (UTF-8) as Windows' wide calls take it: UTF-16, and in the long
// form ("\\?\C:\...") when it or its full form is 260 characters or more.
std::wstring SystemPath(std::string_view path);
// The full path of `path` (from the current folder), or the path itself
// when the system cannot tell.
std::string FullPath(std::string_view path);
#endif

namespace detail {
// The name in upper case as the system's table for file names has it; off
// Windows ASCII letters only. Paths' FoldedName is the one caller.
std::string UpperCaseName(std::string_view name);
}  // namespace detail

}  // namespace engine

#endif
