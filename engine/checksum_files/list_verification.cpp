#include "list_verification.h"

#include <memory>
#include <unordered_map>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "engine/files/system_paths.h"
#include "engine/files/text_encoding.h"
#else
#include <sys/stat.h>
#endif

#include "engine/calculation/calculation_types.h"
#include "engine/calculation/digest_stream.h"
#include "engine/calculation/file_reader.h"
#include "engine/calculation/hasher.h"

namespace engine {

namespace {

// One file of the list and every entry that names it, in list order.
struct ListedFile {
    std::string path;
    std::vector<std::size_t> entries;
};

struct Grouped {
    std::vector<ListedFile> files;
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
        const auto found = byPath.find(listed.path);
        if (found != byPath.end()) {
            grouped.files[found->second].entries.push_back(i);
            continue;
        }
        byPath.emplace(listed.path, grouped.files.size());
        grouped.files.push_back(ListedFile{std::move(listed.path), {i}});
    }
    return grouped;
}

#ifdef _WIN32

// Folders holding at least this many listed files are listed once for their
// sizes; each file's own look-up costs more there (above all under Wine).
constexpr std::size_t kListedFolderFiles = 64;

std::uint64_t SizeOf(const WIN32_FIND_DATAW& data) {
    return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The sizes of the files of `folder` (ending with its separator), by their
// folded names; folders left out.
std::unordered_map<std::string, std::uint64_t> FolderSizes(const std::string& folder) {
    std::unordered_map<std::string, std::uint64_t> sizes;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileExW(SystemPath(folder + "*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return sizes;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            sizes.emplace(FoldedName(Utf8FromWide(data.cFileName)), SizeOf(data));
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return sizes;
}

std::uint64_t TotalSizeOf(const std::vector<std::string>& paths) {
    std::unordered_map<std::string, std::vector<std::string>> namesByFolder;
    for (const std::string& path : paths) {
        namesByFolder[std::string(FolderOf(path))].push_back(std::string(FileNameOf(path)));
    }
    std::uint64_t total = 0;
    for (const auto& [folder, names] : namesByFolder) {
        if (names.size() >= kListedFolderFiles) {
            const auto sizes = FolderSizes(folder);
            for (const std::string& name : names) {
                const auto found = sizes.find(FoldedName(name));
                if (found != sizes.end()) total += found->second;
            }
            continue;
        }
        for (const std::string& name : names) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (GetFileAttributesExW(SystemPath(folder + name).c_str(), GetFileExInfoStandard,
                                     &data) &&
                (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                total += (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            }
        }
    }
    return total;
}

#else

std::uint64_t TotalSizeOf(const std::vector<std::string>& paths) {
    std::uint64_t total = 0;
    for (const std::string& path : paths) {
        struct stat status;
        if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            total += std::uint64_t(status.st_size);
        }
    }
    return total;
}

#endif

class SystemAccess final : public ListedFileAccess {
public:
    std::uint64_t TotalSize(const std::vector<std::string>& paths) override {
        return TotalSizeOf(paths);
    }
    int Open(const std::string& path, FileReader& reader) override {
        return reader.OpenUtf8(path.c_str());
    }
};

class Verification {
public:
    Verification(const ChecksumList& list, VerificationObserver& observer,
                 const std::string* hmacKey, ListedFileAccess& files)
        : list_(list), observer_(observer), hmacKey_(hmacKey), files_(files) {}

    // False when the run was stopped.
    bool Check(const ListedFile& file, std::uint64_t* done) {
        observer_.OnFile(list_.entries[file.entries.front()].name);
        FileReader reader;
        if (files_.Open(file.path, reader) != StatusSuccess) {
            return ReportAll(file, reader.Error());
        }
        if (reader.IsDirectory()) return ReportAll(file, {StatusAccessDenied, "Is a directory"});

        std::vector<std::unique_ptr<Hasher>> owned;
        std::vector<Hasher*> hashers;
        std::vector<std::size_t> hashed;  // the entries in `hashers`' order
        for (std::size_t entry : file.entries) {
            std::unique_ptr<Hasher> hasher = MakeHasherFor(list_.entries[entry]);
            if (!hasher) {
                Report(entry, EntryVerdict::Unreadable, "no HMAC key given");
                continue;
            }
            hashers.push_back(hasher.get());
            owned.push_back(std::move(hasher));
            hashed.push_back(entry);
        }
        if (hashers.empty()) return true;

        const std::uint64_t before = *done;
        const StreamProgress progress = [this, before, done](std::uint64_t read, std::uint64_t) {
            *done = before + read;
            return observer_.OnProgress(*done, total_);
        };
        const int status = DigestStream(reader, hashers, progress);
        if (status == StatusCancelled) return false;
        if (status != StatusSuccess) {
            for (std::size_t entry : hashed) {
                Report(entry, EntryVerdict::Unreadable, reader.Error().reason);
            }
            return true;
        }
        for (std::size_t i = 0; i < hashers.size(); ++i) {
            const bool matches = HexDigest(*hashers[i]) == list_.entries[hashed[i]].hex;
            Report(hashed[i], matches ? EntryVerdict::Ok : EntryVerdict::Failed, std::string());
        }
        return true;
    }

    void SetTotal(std::uint64_t total) { total_ = total; }

    void Refuse(std::size_t entry, NameRefusal refusal) {
        ++summary_.refused;
        EntryResult result{entry, EntryVerdict::Refused, std::string(RefusalReason(refusal))};
        result.refusal = refusal;
        observer_.OnResult(result);
    }
    const VerificationSummary& Summary() const { return summary_; }

private:
    std::unique_ptr<Hasher> MakeHasherFor(const ListEntry& entry) const {
        if (!entry.hmac) return MakeHasher(*entry.algorithm);
        if (hmacKey_ == nullptr) return nullptr;
        return MakeHmacHasher(*entry.algorithm,
                              reinterpret_cast<const std::uint8_t*>(hmacKey_->data()),
                              hmacKey_->size());
    }

    bool ReportAll(const ListedFile& file, const FileError& error) {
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

    const ChecksumList& list_;
    VerificationObserver& observer_;
    const std::string* hmacKey_;
    ListedFileAccess& files_;
    std::uint64_t total_ = 0;
    VerificationSummary summary_;
};

}  // namespace

ListedFileAccess& SystemFileAccess() {
    static SystemAccess access;
    return access;
}

VerificationSummary VerifyList(const ChecksumList& list, const std::string& listPath,
                               VerificationObserver& observer, const std::string* hmacKey,
                               ListedFileAccess& files) {
    const Grouped grouped = GroupByFile(list, listPath);
    std::vector<std::string> paths;
    paths.reserve(grouped.files.size());
    for (const ListedFile& file : grouped.files) paths.push_back(file.path);
    const std::uint64_t total = files.TotalSize(paths);
    observer.OnTotal(total);

    Verification verification(list, observer, hmacKey, files);
    verification.SetTotal(total);
    for (const auto& [entry, refusal] : grouped.refused) verification.Refuse(entry, refusal);
    std::uint64_t done = 0;
    VerificationSummary summary;
    for (const ListedFile& file : grouped.files) {
        if (!observer.KeepGoing() || !verification.Check(file, &done)) {
            summary = verification.Summary();
            summary.stopped = true;
            return summary;
        }
    }
    return verification.Summary();
}

}  // namespace engine
