// A file or standard input opened for one sequential read, over the
// platform's own calls; one unit per platform. Both front ends read through
// it, and it says why an open or a read failed. A large file on a local disk
// can also be mapped, a window at a time, so that its bytes are digested
// where they lie instead of being copied.
#ifndef QUANDREL_ENGINE_FILE_READER_H
#define QUANDREL_ENGINE_FILE_READER_H

#include <cstdint>
#include <string>

#include "calculation_types.h"

namespace engine {

// Files smaller than this are copied: their few chunks cost less to read than
// a mapping costs to set up and take down.
constexpr std::uint64_t kMapAtLeast = 4 * 1024 * 1024;
// Every window's offset is a multiple of this (Windows' allocation
// granularity, a multiple of every system's page size).
constexpr std::uint64_t kMapAlignment = 64 * 1024;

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

    // Whether windows of the file can be mapped: a regular file of at least
    // kMapAtLeast bytes, not on a network share (whose failures a mapping
    // would turn into faults on every page).
    bool Mappable() const { return mappable_; }
    // Maps `length` bytes from `offset`, a multiple of kMapAlignment, for
    // reading; null when the system refuses (then Read still works). The
    // bytes must be touched only inside ReadMapped (mapped_read.h).
    const std::uint8_t* Map(std::uint64_t offset, std::size_t length);
    // Lets go of a window Map gave.
    static void Unmap(const std::uint8_t* window, std::size_t length);
    // Where the next Read starts, from the beginning of the file.
    bool SeekTo(std::uint64_t offset);
    // Records the system's error `code` (from ReadMapped) as a failed read.
    void FailRead(int code);

    const FileError& Error() const { return error_; }

private:
    void Close();
    void LearnAbout();

#ifdef _WIN32
    int Adopt(void* handle);
    int Refused(unsigned long code, unsigned long attributes);

    void* handle_ = nullptr;
    void* mapping_ = nullptr;  // the file mapping object, made at the first Map
#else
    int fd_ = -1;
#endif
    bool owned_ = false;
    bool hasSize_ = false;
    std::uint64_t size_ = 0;
    bool directory_ = false;
    bool mappable_ = false;
    FileError error_;
};

}  // namespace engine

#endif
