/*
 * Checks a checksum list against the files it names. VerifyList first groups the entries by
 * resolved path, so a file named by several entries is read only once. It then sums the sizes of
 * the regular files and gives that total to the observer. Next, one Verification object checks
 * each file in turn: it opens the file, builds one hasher per entry and streams the file once
 * through DigestStream to all of them. Each entry handled gets exactly one verdict, which is both
 * counted in the summary and sent to the observer. A cancel ends the run early and marks the
 * summary as stopped.
 */
#include "list_verification.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "calculation_types.h"
#include "digest_stream.h"
#include "file_reader.h"
#include "hasher.h"

namespace engine {

namespace {

// One file of the list and every entry that names it, in list order.
struct ListedFile {
    // The grouping key: the path that ListedFilePath builds from the list's own path and the
    // entry's name. Two spellings of the same file give two different keys.
    std::string path;
    // Indexes into list.entries, in ascending order.
    std::vector<std::size_t> entries;
};

std::vector<ListedFile> GroupByFile(const ChecksumList& list, const std::string& listPath) {
    std::vector<ListedFile> files;
    std::unordered_map<std::string, std::size_t> byPath;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        std::string path = ListedFilePath(listPath, list.entries[i].name);
        const auto found = byPath.find(path);
        if (found != byPath.end()) {
            files[found->second].entries.push_back(i);
            continue;
        }
        // The map copies path as its key before path is moved into files. Swapping these two lines
        // would leave the map keyed by a moved-from string.
        byPath.emplace(path, files.size());
        files.push_back(ListedFile{std::move(path), {i}});
    }
    return files;
}

// The size of a regular file; 0 for anything else or nothing.
std::uint64_t RegularFileSize(const std::string& path) {
    // The error_code overloads turn a failure into 0 instead of throwing.
    std::error_code error;
    const std::filesystem::path name = std::filesystem::u8path(path);
    // Directories and missing files add 0, so the total counts only readable regular files.
    if (!std::filesystem::is_regular_file(name, error)) return 0;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    return error ? 0 : std::uint64_t(size);
}

class Verification {
public:
    Verification(const ChecksumList& list, VerificationObserver& observer,
                 const std::string* hmacKey)
        : list_(list), observer_(observer), hmacKey_(hmacKey) {}

    // False when the run was stopped.
    bool Check(const ListedFile& file, std::uint64_t* done) {
        // The file is announced under its first entry's name as written in the list, not under the
        // resolved path.
        observer_.OnFile(list_.entries[file.entries.front()].name);
        FileReader reader;
        if (reader.OpenUtf8(file.path.c_str()) != StatusSuccess) {
            return ReportAll(file, reader.Error());
        }
        // A directory can open but cannot be digested. StatusAccessDenied is not StatusNotFound,
        // so each entry gets Unreadable with this reason.
        if (reader.IsDirectory()) return ReportAll(file, {StatusAccessDenied, "Is a directory"});

        std::vector<std::unique_ptr<Hasher>> owned;
        std::vector<Hasher*> hashers;
        // The three vectors stay parallel. owned keeps the hashers alive through DigestStream, and
        // hashed maps each position back to its entry, because skipped entries shift the
        // positions.
        std::vector<std::size_t> hashed;  // the entries in `hashers`' order
        for (std::size_t entry : file.entries) {
            std::unique_ptr<Hasher> hasher = MakeHasherFor(list_.entries[entry]);
            if (!hasher) {
                // The file is still read for its other entries.
                Report(entry, EntryVerdict::Unreadable, "no HMAC key given");
                continue;
            }
            hashers.push_back(hasher.get());
            owned.push_back(std::move(hasher));
            hashed.push_back(entry);
        }
        // The file is never read, so its bytes never reach done.
        if (hashers.empty()) return true;

        const std::uint64_t before = *done;
        const StreamProgress progress = [this, before, done](std::uint64_t read, std::uint64_t) {
            *done = before + read;
            return observer_.OnProgress(*done, total_);
        };
        const int status = DigestStream(reader, hashers, progress);
        // This file's entries are left without a verdict, and the run ends.
        if (status == StatusCancelled) return false;
        if (status != StatusSuccess) {
            // Entries already reported for a missing key keep that verdict; only the hashed ones
            // get the read error.
            for (std::size_t entry : hashed) {
                Report(entry, EntryVerdict::Unreadable, reader.Error().reason);
            }
            return true;
        }
        for (std::size_t i = 0; i < hashers.size(); ++i) {
            // An exact, case-sensitive comparison of the computed hex with the text stored for the
            // entry.
            const bool matches = HexDigest(*hashers[i]) == list_.entries[hashed[i]].hex;
            Report(hashed[i], matches ? EntryVerdict::Ok : EntryVerdict::Failed, std::string());
        }
        return true;
    }

    // Has to be set before Check so that progress reports carry the total.
    void SetTotal(std::uint64_t total) { total_ = total; }
    const VerificationSummary& Summary() const { return summary_; }

private:
    // Returns null only for an HMAC entry when no key was given. The key's raw bytes are passed
    // with their size.
    std::unique_ptr<Hasher> MakeHasherFor(const ListEntry& entry) const {
        if (!entry.hmac) return MakeHasher(*entry.algorithm);
        if (hmacKey_ == nullptr) return nullptr;
        return MakeHmacHasher(*entry.algorithm,
                              reinterpret_cast<const std::uint8_t*>(hmacKey_->data()),
                              hmacKey_->size());
    }

    // Returns false only on a cancel. A Missing entry carries an empty reason.
    bool ReportAll(const ListedFile& file, const FileError& error) {
        if (error.status == StatusCancelled) return false;
        const EntryVerdict verdict =
            error.status == StatusNotFound ? EntryVerdict::Missing : EntryVerdict::Unreadable;
        for (std::size_t entry : file.entries) {
            Report(entry, verdict, verdict == EntryVerdict::Unreadable ? error.reason : "");
        }
        return true;
    }

    // Every verdict passes through here, so the summary counts always match the results the
    // observer received.
    void Report(std::size_t entry, EntryVerdict verdict, std::string reason) {
        switch (verdict) {
            case EntryVerdict::Ok: ++summary_.ok; break;
            case EntryVerdict::Failed: ++summary_.failed; break;
            case EntryVerdict::Missing: ++summary_.missing; break;
            case EntryVerdict::Unreadable: ++summary_.unreadable; break;
        }
        observer_.OnResult(EntryResult{entry, verdict, std::move(reason)});
    }

    const ChecksumList& list_;
    VerificationObserver& observer_;
    const std::string* hmacKey_;
    std::uint64_t total_ = 0;
    VerificationSummary summary_;
};

}  // namespace

VerificationSummary VerifyList(const ChecksumList& list, const std::string& listPath,
                               VerificationObserver& observer, const std::string* hmacKey) {
    // The total is known before any file is read, so OnTotal comes before any other callback.
    const std::vector<ListedFile> files = GroupByFile(list, listPath);
    std::uint64_t total = 0;
    for (const ListedFile& file : files) total += RegularFileSize(file.path);
    observer.OnTotal(total);

    Verification verification(list, observer, hmacKey);
    verification.SetTotal(total);
    std::uint64_t done = 0;
    VerificationSummary summary;
    for (const ListedFile& file : files) {
        if (!verification.Check(file, &done)) {
            summary = verification.Summary();
            // The counts so far are kept, and stopped tells the caller the list was not finished.
            summary.stopped = true;
            return summary;
        }
    }
    return verification.Summary();
}

}  // namespace engine
