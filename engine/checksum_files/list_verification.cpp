/*
 * Verifies a parsed checksum list against the files it names. GroupByFile resolves each name
 * relative to the list's folder, sets aside refused names, and merges entries that name the same
 * path, keeping the order in which paths first appear. VerifyList totals the file sizes, reports
 * the refusals, and then queues one ListedFileCheck per file, carrying a digest per entry, into
 * FileChecks. Verification, acting as the FileCheckObserver, turns each finished check into
 * per-entry verdicts, counts them and forwards them to the VerificationObserver. A run stops on a
 * false KeepGoing or OnProgress, or on a cancelled read.
 */
#include "list_verification.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/calculation/calculation_types.h"
#include "file_checks.h"

namespace engine {

namespace {

// One file of the list and every entry that names it, in list order.
struct ListedFile {
    std::string path;
    // These are indices into list.entries. The first one supplies the name shown for the file.
    std::vector<std::size_t> entries;
};

struct Grouped {
    std::vector<ListedFile> files;
    // Each refused entry's index is paired with the reason ResolveListedName gave.
    std::vector<std::pair<std::size_t, NameRefusal>> refused;  // entry, why
};

Grouped GroupByFile(const ChecksumList& list, const std::string& listPath) {
    Grouped grouped;
    std::unordered_map<std::string, std::size_t> byPath;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        ListedPath listed =
            ResolveListedName(listPath, list.entries[i].name, NamesFrom::ListFolder);
        if (listed.refusal != NameRefusal::None) {
            grouped.refused.emplace_back(i, listed.refusal);
            continue;
        }
        // Entries merge only when ResolveListedName returns the identical path string. Entries 0
        // and 3 naming it become one file with entries {0, 3}.
        const auto found = byPath.find(listed.path);
        if (found != byPath.end()) {
            grouped.files[found->second].entries.push_back(i);
            continue;
        }
        // The index is recorded before push_back, so it equals the new file's position.
        byPath.emplace(listed.path, grouped.files.size());
        grouped.files.push_back(ListedFile{std::move(listed.path), {i}});
    }
    return grouped;
}

// A file's check, with the entries it answers.
struct ListedFileCheck final : FileCheck {
    // This points into Grouped::files, which outlives every check in VerifyList.
    const ListedFile* file = nullptr;
};

// Hears the checks in list order and turns each into its entries' results.
class Verification final : public FileCheckObserver {
public:
    Verification(VerificationObserver& observer, std::uint64_t total)
        : observer_(observer), total_(total) {}

    void OnFile(const FileCheck& check) override { observer_.OnFile(check.name); }
    bool OnProgress(std::uint64_t done, std::uint64_t) override {
        // The per-file total is ignored; the observer always hears the run's overall total.
        return observer_.OnProgress(done, total_);
    }

    // False when the read was broken off: the run stops there.
    bool OnChecked(FileCheck& done) override {
        // The cast holds because VerifyList only ever adds ListedFileChecks.
        const auto& check = static_cast<const ListedFileCheck&>(done);
        const ListedFile& file = *check.file;
        // A file that never opened gives every one of its entries the same error.
        if (!check.opened) return ReportAll(file, check.error);
        if (check.directory) return ReportAll(file, {StatusAccessDenied, "Is a directory"});
        // Entries that cannot be computed first, then those read.
        for (std::size_t i = 0; i < file.entries.size(); ++i) {
            // Outcomes line up with file.entries because the digests were pushed in that order.
            // Entries without a key are reported even when the read was cancelled.
            if (check.outcomes[i] == DigestOutcome::NoKey) {
                Report(file.entries[i], EntryVerdict::Unreadable, "no HMAC key given");
            }
        }
        // After a cancelled read, the remaining entries are left unreported and false stops the
        // run.
        if (!check.read && check.error.status == StatusCancelled) return false;
        for (std::size_t i = 0; i < file.entries.size(); ++i) {
            switch (check.outcomes[i]) {
                case DigestOutcome::NoKey:
                    // These entries were already reported in the first pass.
                    break;
                case DigestOutcome::NotRead:
                    Report(file.entries[i], EntryVerdict::Unreadable, check.error.reason);
                    break;
                case DigestOutcome::Matches:
                    Report(file.entries[i], EntryVerdict::Ok, std::string());
                    break;
                case DigestOutcome::Differs:
                    Report(file.entries[i], EntryVerdict::Failed, std::string());
                    break;
            }
        }
        return true;
    }

    void Refuse(std::size_t entry, NameRefusal refusal) {
        // Refusals are counted here rather than through Report, so that the result can also carry
        // `refusal`.
        ++summary_.refused;
        EntryResult result{entry, EntryVerdict::Refused, std::string(RefusalReason(refusal))};
        result.refusal = refusal;
        observer_.OnResult(result);
    }
    const VerificationSummary& Summary() const { return summary_; }

private:
    bool ReportAll(const ListedFile& file, const FileError& error) {
        // On cancellation nothing is reported for the file, and false stops the run.
        if (error.status == StatusCancelled) return false;
        const EntryVerdict verdict =
            error.status == StatusNotFound ? EntryVerdict::Missing : EntryVerdict::Unreadable;
        for (std::size_t entry : file.entries) {
            Report(entry, verdict, verdict == EntryVerdict::Unreadable ? error.reason : "");
        }
        return true;
    }

    void Report(std::size_t entry, EntryVerdict verdict, std::string reason) {
        switch (verdict) {
            case EntryVerdict::Ok:
                ++summary_.ok;
                break;
            case EntryVerdict::Failed:
                ++summary_.failed;
                break;
            case EntryVerdict::Missing:
                ++summary_.missing;
                break;
            case EntryVerdict::Unreadable:
                ++summary_.unreadable;
                break;
            case EntryVerdict::Refused:
                ++summary_.refused;
                break;
        }
        observer_.OnResult(EntryResult{entry, verdict, std::move(reason)});
    }

    VerificationObserver& observer_;
    const std::uint64_t total_;
    VerificationSummary summary_;
};

}  // namespace

VerificationSummary VerifyList(const ChecksumList& list, const std::string& listPath,
                               VerificationObserver& observer, const std::string* hmacKey,
                               ListedFileAccess& files) {
    // Sizes are asked for the grouped paths only, so each file counts once and refused names are
    // never touched.
    const Grouped grouped = GroupByFile(list, listPath);
    std::vector<std::string> paths;
    paths.reserve(grouped.files.size());
    for (const ListedFile& file : grouped.files) paths.push_back(file.path);
    const std::uint64_t total = files.TotalSize(paths);
    observer.OnTotal(total);

    Verification verification(observer, total);
    // Refusals are all reported after OnTotal and before any file is checked.
    for (const auto& [entry, refusal] : grouped.refused) verification.Refuse(entry, refusal);
    std::vector<std::uint8_t> key;
    if (hmacKey != nullptr) key.assign(hmacKey->begin(), hmacKey->end());
    bool carryOn = true;
    bool stoppedBetweenFiles = false;
    {
        FileChecks checks(verification, files, hmacKey != nullptr ? &key : nullptr);
        for (const ListedFile& file : grouped.files) {
            auto check = std::make_unique<ListedFileCheck>();
            check->file = &file;
            // The check carries the list's name from the first entry naming the file.
            check->name = list.entries[file.entries.front()].name;
            check->path = file.path;
            for (std::size_t entry : file.entries) {
                const ListEntry& listed = list.entries[entry];
                // Digests are pushed in entry order, so check->outcomes[i] answers
                // file.entries[i].
                check->digests.push_back({listed.algorithm, listed.hmac, listed.hex});
            }
            // Asked before each file rather than left to the progress: files
            // that cannot be opened bring none. Those already under way are
            // still reported.
            if (!observer.KeepGoing()) {
                stoppedBetweenFiles = true;
                break;
            }
            // Once Add returns false, no more files are queued.
            carryOn = checks.Add(std::move(check));
            if (!carryOn) break;
        }
        // Drain still runs after a stop, so checks already under way are reported. Stopping
        // between files still marks the summary as stopped.
        carryOn = carryOn && checks.Drain() && !stoppedBetweenFiles;
    }
    VerificationSummary summary = verification.Summary();
    summary.stopped = !carryOn;
    return summary;
}

}  // namespace engine
