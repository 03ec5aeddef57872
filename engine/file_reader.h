// A file opened for one sequential read, over the platform's own calls. One
// unit per platform; the chunk loop that uses it lives in the calculator.
#ifndef QUANDREL_ENGINE_FILE_READER_H
#define QUANDREL_ENGINE_FILE_READER_H

#include <cstdint>

namespace engine {

class FileReader {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();  // closes the file if open

    // Opens for reading, letting others read but not write meanwhile; the
    // path is in the system's narrow encoding (on Windows the ANSI code page).
    // Returns StatusSuccess, StatusNotFound (the file or a folder on its path
    // does not exist) or StatusAccessDenied (any other failure).
    int Open(const char* path);
    // The same for a path in UTF-8, so that any file name can be opened.
    int OpenUtf8(const char* path);
    // The size of a regular file; 0 when the file cannot tell (a device or
    // a pipe).
    std::uint64_t Size() const;
    // Reads up to `capacity` bytes; fewer only at the end of the file.
    // False on a read error.
    bool Read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count);

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace engine

#endif
