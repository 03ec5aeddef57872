/*
 * Maps a Windows error code to the wording a POSIX build's messages use for the same failure, so
 * reports read alike on both. Several codes share one wording, and any code not listed falls back
 * to a generic input/output error that keeps the number.
 */
#include "system_errors_win32.h"

#include <windows.h>

namespace engine {

std::string SystemErrorReason(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        // An invalid name is reported as a missing file, as no such file can exist.
        case ERROR_INVALID_NAME:
            return "No such file or directory";
        case ERROR_ACCESS_DENIED:
            return "Permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "The file is in use by another program";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "No space left on device";
        case ERROR_WRITE_PROTECT:
            return "Read-only file system";
        case ERROR_FILE_TOO_LARGE:
            return "File too large";
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return "File exists";
        case ERROR_FILENAME_EXCED_RANGE:
            return "File name too long";
        default:
            // For example, code 1234 gives "Input/output error (Windows error 1234)".
            return "Input/output error (Windows error " + std::to_string(code) + ")";
    }
}

}  // namespace engine
