/*
 * Implements the console interface for Windows: output to a console goes through WriteConsoleW as
 * UTF-16, anything else goes through stdio as raw bytes, and console queries use the standard
 * handles.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform.h"
#include "engine/files/text_encoding.h"

namespace cli {

using engine::WideFromUtf8;

namespace {

HANDLE StandardHandle(Stream stream) {
    return GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

FILE* StandardFile(Stream stream) { return stream == Stream::Out ? stdout : stderr; }

}  // namespace

int TerminalColumns(Stream stream) {
    CONSOLE_SCREEN_BUFFER_INFO information;
    if (!GetConsoleScreenBufferInfo(StandardHandle(stream), &information)) return 0;
    // This is the visible window, not the buffer: Left 0 and Right 119 give 120 columns.
    return information.srWindow.Right - information.srWindow.Left + 1;
}

void Write(Stream stream, std::string_view text) {
    // A console shows UTF-8 only as UTF-16; files and pipes get the bytes.
    DWORD mode;
    const HANDLE handle = StandardHandle(stream);
    if (GetConsoleMode(handle, &mode)) {
        // Bytes already buffered by fwrite go out first, so text written both ways keeps its
        // order.
        std::fflush(StandardFile(stream));
        const std::wstring wide = WideFromUtf8(text);
        DWORD written;
        WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), StandardFile(stream));
}

void Flush(Stream stream) { std::fflush(StandardFile(stream)); }

bool IsTerminal(Stream stream) {
    DWORD mode;
    return GetConsoleMode(StandardHandle(stream), &mode) != 0;
}

void PrepareStandardStreams() {
    // Binary mode stops the C runtime from turning \n into \r\n, so files and pipes get the bytes
    // as written.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace cli
