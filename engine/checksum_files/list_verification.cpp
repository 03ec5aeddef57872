#include "list_verification.h"

#include <memory>
#include <unordered_map>
#include <vector>

#ifdef _WIN32
#include <windows.h>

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
        byPath.emplace(path, files.size());
        files.push_back(ListedFile{std::move(path), {i}});
    }
    return files;
}

#ifdef _WIN32

// Folders holding at least this many listed files are listed once for their
// sizes; each file's own look-up costs more there (above all under Wine).
constexpr std::size_t kListedFolderFiles = 64;

std::wstring UpperCase(const std::wstring& name) {
    std::wstring upper(name);
    if (!upper.empty()) {
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, name.c_str(), int(name.size()), &upper[0],
                     int(upper.size()));
    }
    return upper;
}

std::uint64_t SizeOf(const WIN32_FIND_DATAW& data) {
    return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The sizes of the files of `folder` (ending with its separator), by their
// upper-case names; folders left out.
std::unordered_map<std::wstring, std::uint64_t> FolderSizes(const std::wstring& folder) {
    std::unordered_map<std::wstring, std::uint64_t> sizes;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return sizes;
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            sizes.emplace(UpperCase(data.cFileName), SizeOf(data));
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return sizes;
}

std::uint64_t TotalSize(const std::vector<ListedFile>& files) {
    std::unordered_map<std::wstring, std::vector<std::wstring>> namesByFolder;
    for (const ListedFile& file : files) {
        const std::wstring path = WideFromUtf8(file.path);
        const std::size_t slash = path.find_last_of(L"\\/");
        const std::size_t split = slash == std::wstring::npos ? 0 : slash + 1;
        namesByFolder[path.substr(0, split)].push_back(path.substr(split));
    }
    std::uint64_t total = 0;
    for (const auto& [folder, names] : namesByFolder) {
        if (names.size() >= kListedFolderFiles) {
            const auto sizes = FolderSizes(folder);
            for (const std::wstring& name : names) {
                const auto found = sizes.find(UpperCase(name));
                if (found != sizes.end()) total += found->second;
            }
            continue;
        }
        for (const std::wstring& name : names) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (GetFileAttributesExW((folder + name).c_str(), GetFileExInfoStandard, &data) &&
                (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                total += (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            }
        }
    }
    return total;
}

#else

std::uint64_t TotalSize(const std::vector<ListedFile>& files) {
    std::uint64_t total = 0;
    for (const ListedFile& file : files) {
        struct stat status;
        if (stat(file.path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            total += std::uint64_t(status.st_size);
        }
    }
    return total;
}

#endif

class Verification {
public:
    Verification(const ChecksumList& list, VerificationObserver& observer,
                 const std::string* hmacKey)
        : list_(list), observer_(observer), hmacKey_(hmacKey) {}

    // False when the run was stopped.
    bool Check(const ListedFile& file, std::uint64_t* done) {
        observer_.OnFile(list_.entries[file.entries.front()].name);
        FileReader reader;
        if (reader.OpenUtf8(file.path.c_str()) != StatusSuccess) {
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
    const std::vector<ListedFile> files = GroupByFile(list, listPath);
    const std::uint64_t total = TotalSize(files);
    observer.OnTotal(total);

    Verification verification(list, observer, hmacKey);
    verification.SetTotal(total);
    std::uint64_t done = 0;
    VerificationSummary summary;
    for (const ListedFile& file : files) {
        if (!verification.Check(file, &done)) {
            summary = verification.Summary();
            summary.stopped = true;
            return summary;
        }
    }
    return verification.Summary();
}

}  // namespace engine
