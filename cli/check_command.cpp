// Verifying checksum files in every format the engine reads, reported as
// coreutils' *sum programs report them. Each line is checked as it is read:
// the first result comes before a long or slowly piped list ends, and memory
// stays that of one line.
#include <memory>
#include <set>

#include "commands.h"
#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/hasher.h"
#include "engine/checksum_files/checksum_list.h"
#include "engine/files/folders.h"
#include "engine/files/paths.h"
#include "format.h"
#include "messages.h"
#include "ordered_work.h"
#include "platform.h"

namespace cli {

namespace {

using Algorithm = digest::AlgorithmDescription;

constexpr std::uint32_t kListPiece = 64 * 1024;
// Lines naming one file one after another share a read, this many at most,
// so that memory stays bounded whatever the list repeats.
constexpr std::size_t kLargestGroup = 64;

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// One file to verify against one or more lines that follow one another.
struct Expected {
    const Algorithm* algorithm;
    bool hmac;  // computed with the key of --hmac or --hmac-hex
    std::string hex;
};

// The check of one file for the lines that name it: done as a job of the
// ordered work (on this thread for now, so that one file's progress line
// shows), reported in list order.
struct FileCheck {
    std::string name;
    std::vector<Expected> expected;
    bool missing = false;  // and --ignore-missing: nothing to report
    bool read = false;
    std::string reason;         // why not read
    std::vector<bool> matches;  // per expected digest, when read
};

class Checker {
public:
    explicit Checker(const Options& options)
        : options_(options),
          progress_(IsTerminal(Stream::Err) && !options.quiet && !options.status),
          work_(0) {}

    int status() const { return status_; }

    void List(const std::string& listName) {
        const bool standardInput = listName == "-";
        const std::string shownList = standardInput ? "standard input" : listName;
        engine::FileReader input;
        if (OpenInput(listName, input) != engine::StatusSuccess) {
            ReportError(Quoted(shownList) + ": " + input.Error().reason);
            status_ = kExitFailure;
            return;
        }
        tally_ = Tally{};
        lineErrors_.clear();
        engine::ListRules rules;
        rules.algorithms = options_.algorithms;
        rules.hmacKey = options_.hmacKey.has_value();
        rules.end = options_.zero ? engine::LineEnd::Nul : engine::LineEnd::Newline;
        std::vector<std::uint8_t> buffer(kListPiece);
        engine::ChecksumListReader reader(
            standardInput ? "" : listName, rules,
            [this, &input, &buffer](std::string* piece, std::string* reason) {
                // A pipe may keep the next lines a while: what was read is
                // checked and reported first.
                if (!input.HasSize()) VerifyPending();
                std::uint32_t count = 0;
                if (!input.ReadSome(buffer.data(), kListPiece, &count)) {
                    *reason = input.Error().reason;
                    return false;
                }
                piece->assign(reinterpret_cast<const char*>(buffer.data()), count);
                return true;
            });
        listName_ = listName;
        bool reading = true;
        while (reading) {
            switch (reader.Next()) {
                case engine::ChecksumListReader::Item::Entry:
                    Take(reader.entry());
                    break;
                case engine::ChecksumListReader::Item::BadLine:
                    ReportBadLine(reader.badLine(), shownList, reader.byName());
                    break;
                case engine::ChecksumListReader::Item::Failed:
                    VerifyPending();
                    work_.Drain();
                    ReportError(Quoted(shownList) + ": " + reader.failure());
                    status_ = kExitFailure;
                    reading = false;
                    break;
                case engine::ChecksumListReader::Item::End:
                    reading = false;
                    break;
            }
        }
        VerifyPending();
        work_.Drain();
        Summarize(shownList);
    }

private:
    struct Tally {
        int malformed = 0, proper = 0, unreadable = 0, mismatched = 0, verified = 0;
    };

    // Lines naming the same file one after another are checked in one read.
    void Take(engine::ListEntry& entry) {
        ++tally_.proper;
        if (pending_ &&
            (pending_->name != entry.name || pending_->expected.size() == kLargestGroup)) {
            VerifyPending();
        }
        if (!pending_) {
            pending_ = std::make_shared<FileCheck>();
            pending_->name = std::move(entry.name);
        }
        pending_->expected.push_back({entry.algorithm, entry.hmac, std::move(entry.hex)});
    }

    // "SHA256 " when the lines can only be of one algorithm, as in coreutils' warning.
    std::string KnownTag(const Algorithm* byFileName) const {
        if (options_.algorithms.size() == 1) return options_.algorithms[0]->tag + std::string(" ");
        if (options_.algorithms.empty() && byFileName != nullptr)
            return byFileName->tag + std::string(" ");
        return "";
    }

    void ReportBadLine(const engine::BadLine& bad, const std::string& shownList,
                       const Algorithm* byFileName) {
        VerifyPending();
        const std::string where = Quoted(shownList) + ": " + std::to_string(bad.line) + ": ";
        work_.Add(nullptr, [this, bad, where, byFileName] {
            ++tally_.malformed;
            if (!bad.problem.empty()) {
                // Each once per list; --status prints nothing at all.
                if (lineErrors_.insert(bad.problem).second && !options_.status) {
                    ReportError(where + bad.problem);
                }
            } else if (options_.warn) {
                ReportError(where + "improperly formatted " + KnownTag(byFileName) +
                            "checksum line");
            }
        });
    }

    // Reads the pending file once for all its lines, then reports each line.
    void VerifyPending() {
        if (!pending_) return;
        std::shared_ptr<FileCheck> check = std::move(pending_);
        pending_.reset();
        work_.Add([this, check] { Check(*check); }, [this, check] { Report(*check); });
    }

    void Check(FileCheck& check) {
        // A name the list gives is opened as coreutils opens it, from the
        // current folder; on Windows never a network or device path.
        const engine::ListedPath listed =
            engine::ResolveListedName(listName_, check.name, engine::NamesFrom::CurrentFolder);
        if (listed.refusal != engine::NameRefusal::None) {
            check.reason = "not opened: " + std::string(engine::RefusalReason(listed.refusal));
            return;
        }
        DigestSet digests;
        for (const Expected& expected : check.expected) {
            if (expected.hmac) {
                const std::vector<std::uint8_t>& key = *options_.hmacKey;
                digests.push_back(
                    engine::MakeHmacHasher(*expected.algorithm, key.data(), key.size()));
            } else {
                digests.push_back(engine::MakeHasher(*expected.algorithm));
            }
        }
        engine::FileReader input;
        const int opened = OpenInput(listed.path, input);
        if (opened == engine::StatusNotFound && options_.ignoreMissing) {
            check.missing = true;
            return;
        }
        check.read =
            opened == engine::StatusSuccess && DigestInput(input, check.name, digests, progress_);
        if (!check.read) {
            check.reason = input.Error().reason;
            if (opened != engine::StatusSuccess &&
                engine::KindOf(listed.path) == engine::PathKind::Directory) {
                check.reason = "Is a directory";
            }
            return;
        }
        for (std::size_t i = 0; i < check.expected.size(); ++i) {
            check.matches.push_back(engine::HexDigest(*digests[i]) == check.expected[i].hex);
        }
    }

    void Report(const FileCheck& check) {
        if (check.missing) return;
        const std::string shown = CheckReportName(check.name);
        for (std::size_t i = 0; i < check.expected.size(); ++i) {
            if (!check.read) {
                ReportError(Quoted(check.name) + ": " + check.reason);
                if (!options_.status) Print(shown + ": FAILED open or read\n");
                ++tally_.unreadable;
                continue;
            }
            ++tally_.verified;
            const bool match = check.matches[i];
            if (!match) ++tally_.mismatched;
            if (options_.status || (match && options_.quiet)) continue;
            Print(shown + (match ? ": OK\n" : ": FAILED\n"));
        }
    }

    void Summarize(const std::string& shownList) {
        if (tally_.proper == 0) {
            ReportError(Quoted(shownList) + ": no properly formatted checksum lines found");
            status_ = kExitFailure;
            return;
        }
        if (!options_.status) {
            if (tally_.malformed > 0) {
                ReportError("WARNING: " + Plural(tally_.malformed, "line is", "lines are") +
                            " improperly formatted");
            }
            if (tally_.unreadable > 0) {
                ReportError("WARNING: " + Plural(tally_.unreadable, "listed file", "listed files") +
                            " could not be read");
            }
            if (tally_.mismatched > 0) {
                ReportError("WARNING: " +
                            Plural(tally_.mismatched, "computed checksum", "computed checksums") +
                            " did NOT match");
            }
        }
        if (options_.ignoreMissing && tally_.verified == 0) {
            // --status: the exit status alone says it, as with sha256sum.
            if (!options_.status) ReportError(Quoted(shownList) + ": no file was verified");
            status_ = kExitFailure;
        }
        if (tally_.unreadable > 0 || tally_.mismatched > 0 || !lineErrors_.empty() ||
            (options_.strict && tally_.malformed > 0)) {
            status_ = kExitFailure;
        }
    }

    const Options& options_;
    Progress progress_;
    Tally tally_;
    std::set<std::string> lineErrors_;  // each reported once per list
    std::string listName_;
    std::shared_ptr<FileCheck> pending_;
    int status_ = kExitSuccess;
    // Jobs in list order; no workers yet, so each file is read as its turn comes.
    OrderedWork work_;
};

}  // namespace

int RunCheck(const Options& options) {
    Checker checker(options);
    if (options.files.empty()) {
        checker.List("-");
    } else {
        for (const std::string& name : options.files) checker.List(name);
    }
    return checker.status();
}

}  // namespace cli
