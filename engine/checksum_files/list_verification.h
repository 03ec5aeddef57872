// Checks the entries of a checksum list against the files they name, for the
// window's verification: several files at once (file_checks.h), the results
// in list order. Knows nothing of windows: an observer hears what happens.
#ifndef QUANDREL_ENGINE_LIST_VERIFICATION_H
#define QUANDREL_ENGINE_LIST_VERIFICATION_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checksum_list.h"
#include "listed_file_access.h"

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

// Its calls come from the thread that runs VerifyList, one at a time.
class VerificationObserver {
public:
    virtual ~VerificationObserver() = default;
    // Once, before any file: the bytes of all listed files that exist, each
    // file counted once however often it is listed.
    virtual void OnTotal(std::uint64_t) {}
    // Asked before each file is queued: false stops the run there, so that a
    // run of files that cannot be opened (no progress comes) stops too.
    virtual bool KeepGoing() { return true; }
    // A file's check begins, or the results wait for it next; `name` as the
    // list gives it.
    virtual void OnFile(const std::string&) {}
    // Bytes read so far of the files reported and the one told by OnFile,
    // while it is read and before its results; false stops the run at once,
    // leaving it and the rest unreported.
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

// Checks every entry of `list`, whose relative names are taken from the
// folder of `listPath` (UTF-8). Names ResolveListedName refuses (network and
// device paths on Windows) are reported Refused right after OnTotal and are
// never touched, not even for their size. All entries naming one file are
// checked in one read with a hasher each, at the place of the first of them.
// HMAC entries take `hmacKey`; without one they are unreadable. `files` is
// opened from several threads at once. Exceptions from the hashers or the
// observer leave unchanged, with every thread ended.
VerificationSummary VerifyList(const ChecksumList& list, const std::string& listPath,
                               VerificationObserver& observer, const std::string* hmacKey = nullptr,
                               ListedFileAccess& files = SystemFileAccess());

}  // namespace engine

#endif
