// A file or standard input opened for one sequential read, over the
// platform's own calls; one unit per platform. Both front ends read through
// it, and it says why an open or a read failed.
#ifndef QUANDREL_ENGINE_FILE_READER_H
#define QUANDREL_ENGINE_FILE_READER_H

#include <cstdint>
#include <string>

#include "calculation_types.h"

namespace engine {

// Why the last open or read failed.
struct FileError {
    // StatusNotFound (the file or a folder on its path does not exist),
    // StatusAccessDenied (any other failure) or StatusCancelled (a read broken
    // off from another thread).
    int status = StatusSuccess;
    // In the system's words, alike on every platform where they can be:
    // "No such file or directory", "Permission denied", "Is a directory".
    std::string reason;
};

class FileReader {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();  // closes the file if this reader opened it

    // Opens for reading, letting others read but not write meanwhile; the
    // path is in the system's narrow encoding (on Windows the ANSI code page).
    // Returns StatusSuccess or the status of Error().
    int Open(const char* path);
    // The same for a path in UTF-8, so that any file name can be opened.
    int OpenUtf8(const char* path);
    // Reads standard input, which stays open afterwards.
    void OpenStandardInput();

    // Whether the size is known: a regular file, not a device or a pipe.
    bool HasSize() const { return hasSize_; }
    // The size of a regular file; 0 when the file cannot tell.
    std::uint64_t Size() const { return size_; }
    // Opening a directory may succeed (POSIX); reading it never does. On
    // Windows opening one fails, and this tells why.
    bool IsDirectory() const { return directory_; }

    // Fills `buffer` with up to `capacity` bytes; fewer only at the end, even
    // from a pipe or a device. False on a read error (see Error()).
    bool Read(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count);
    // Reads what one call of the system gives, at least one byte but at the
    // end (0 there): a pipe's bytes as soon as they come. False on a read
    // error (see Error()).
    bool ReadSome(std::uint8_t* buffer, std::uint32_t capacity, std::uint32_t* count);

    const FileError& Error() const { return error_; }

private:
    void Close();
    void LearnAbout();

#ifdef _WIN32
    int Adopt(void* handle);
    int Refused(unsigned long code, unsigned long attributes);

    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool owned_ = false;
    bool hasSize_ = false;
    std::uint64_t size_ = 0;
    bool directory_ = false;
    FileError error_;
};

}  // namespace engine

#endif
