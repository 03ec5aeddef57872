// Checks the entries of a checksum list against the files they name, one
// file at a time, for the window's verification. Knows nothing of windows:
// an observer hears what happens.
#ifndef QUANDREL_ENGINE_LIST_VERIFICATION_H
#define QUANDREL_ENGINE_LIST_VERIFICATION_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "checksum_list.h"

namespace engine {

enum class EntryVerdict {
    Ok,          // the digest matches
    Failed,      // the digest differs
    Missing,     // the file does not exist
    Unreadable,  // any other failure to open or read it (a folder too)
};

struct EntryResult {
    std::size_t entry = 0;  // the index in ChecksumList::entries
    EntryVerdict verdict = EntryVerdict::Ok;
    std::string reason;  // for Unreadable: why, in the reader's words
};

class VerificationObserver {
public:
    virtual ~VerificationObserver() = default;
    // Once, before any file: the bytes of all listed files that exist, each
    // file counted once however often it is listed.
    virtual void OnTotal(std::uint64_t) {}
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
    bool stopped = false;  // the observer stopped it, or a read was broken off
};

// Checks every entry of `list`, whose relative names are taken from the
// folder of `listPath` (UTF-8). All entries naming one file are checked in
// one read with a hasher each, at the place of the first of them. HMAC
// entries take `hmacKey`; without one they are unreadable. Exceptions from
// the hashers or the observer leave unchanged.
VerificationSummary VerifyList(const ChecksumList& list, const std::string& listPath,
                               VerificationObserver& observer,
                               const std::string* hmacKey = nullptr);

}  // namespace engine

#endif
