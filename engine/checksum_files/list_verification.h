// Checks the entries of a checksum list against the files they name, one
// file at a time, for the window's verification. Knows nothing of windows:
// an observer hears what happens.
#ifndef QUANDREL_ENGINE_LIST_VERIFICATION_H
#define QUANDREL_ENGINE_LIST_VERIFICATION_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checksum_list.h"
#include "engine/calculation/file_reader.h"

namespace engine {

enum class EntryVerdict {
    Ok,          // the digest matches
    Failed,      // the digest differs
    Missing,     // the file does not exist
    Unreadable,  // any other failure to open or read it (a folder too)
    Refused,     // a name that is not opened (engine::NameRefusal): the reason says why
};

struct EntryResult {
    std::size_t entry = 0;  // the index in ChecksumList::entries
    EntryVerdict verdict = EntryVerdict::Ok;
    std::string reason;  // for Unreadable: why, in the reader's words; for Refused: RefusalReason
    NameRefusal refusal = NameRefusal::None;  // for Refused
};

class VerificationObserver {
public:
    virtual ~VerificationObserver() = default;
    // Once, before any file: the bytes of all listed files that exist, each
    // file counted once however often it is listed.
    virtual void OnTotal(std::uint64_t) {}
    // Asked before each file is opened: false stops the run there, so that a
    // run of files that cannot be opened (no progress comes) stops too.
    virtual bool KeepGoing() { return true; }
    // A file's check begins; `name` as the list gives it.
    virtual void OnFile(const std::string&) {}
    // Bytes read so far over the whole run, after every chunk; false stops
    // the run at once, leaving the rest unchecked.
    virtual bool OnProgress(std::uint64_t, std::uint64_t) { return true; }
    // One entry's result; each entry gets at most one.
    virtual void OnResult(const EntryResult&) {}
};

struct VerificationSummary {
    std::size_t ok = 0;
    std::size_t failed = 0;
    std::size_t missing = 0;
    std::size_t unreadable = 0;
    std::size_t refused = 0;
    bool stopped = false;  // the observer stopped it, or a read was broken off
};

// How a verification reaches the files a list names. Refused names never
// get here; tests count what does.
class ListedFileAccess {
public:
    virtual ~ListedFileAccess() = default;
    // The bytes of those of `paths` that are regular files, for the progress;
    // nothing is read.
    virtual std::uint64_t TotalSize(const std::vector<std::string>& paths) = 0;
    // Opens one listed file: the reader's status.
    virtual int Open(const std::string& path, FileReader& reader) = 0;
};
// The file system itself.
ListedFileAccess& SystemFileAccess();

// Checks every entry of `list`, whose relative names are taken from the
// folder of `listPath` (UTF-8). Names ResolveListedName refuses (network and
// device paths on Windows) are reported Refused right after OnTotal and are
// never touched, not even for their size. All entries naming one file are
// checked in one read with a hasher each, at the place of the first of them.
// HMAC entries take `hmacKey`; without one they are unreadable. Exceptions
// from the hashers or the observer leave unchanged.
VerificationSummary VerifyList(const ChecksumList& list, const std::string& listPath,
                               VerificationObserver& observer, const std::string* hmacKey = nullptr,
                               ListedFileAccess& files = SystemFileAccess());

}  // namespace engine

#endif
