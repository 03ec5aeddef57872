// Verifying checksum files in every format the engine reads, reported as
// coreutils' *sum programs report them. Each line is handed to the engine's
// checks as it is read, several files at once on every core, and reported in
// list order: the first result comes before a long or slowly piped list
// ends, and memory stays that of the few checks under way.
#include <memory>
#include <optional>
#include <set>

#include "commands.h"
#include "engine/calculation/algorithm_names.h"
#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/file_checks.h"
#include "engine/files/folders.h"
#include "engine/files/paths.h"
#include "format.h"
#include "messages.h"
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

// One file checked for the lines that name it one after another, or a line
// reported in its place (a bad line, a name not opened).
struct LineCheck final : engine::FileCheck {
    std::optional<engine::BadLine> bad;
    const Algorithm* byFileName = nullptr;  // for a bad line's warning
    std::string refusal;                    // why the name is not opened
};

// Opens names as coreutils does: "-" is standard input.
class ListedInputs final : public engine::ListedFileAccess {
public:
    std::uint64_t TotalSize(const std::vector<std::string>&) override { return 0; }
    int Open(const std::string& path, engine::FileReader& reader) override {
        return OpenInput(path, reader);
    }
};

class Checker final : public engine::FileCheckObserver {
public:
    explicit Checker(const Options& options)
        : options_(options),
          progress_(IsTerminal(Stream::Err) && !options.quiet && !options.status),
          checks_(*this, inputs_, options.hmacKey ? &*options.hmacKey : nullptr) {}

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
                if (!input.HasSize()) ReportAllTaken();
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
                    AddBadLine(reader.badLine(), shownList, reader.byName());
                    break;
                case engine::ChecksumListReader::Item::Failed:
                    ReportAllTaken();
                    ReportError(Quoted(shownList) + ": " + reader.failure());
                    status_ = kExitFailure;
                    reading = false;
                    break;
                case engine::ChecksumListReader::Item::End:
                    reading = false;
                    break;
            }
        }
        ReportAllTaken();
        Summarize(shownList);
    }

    // The engine's checks, heard in list order on this thread.
    void OnFile(const engine::FileCheck& check) override {
        progress_.Start(check.name, check.size);
    }
    bool OnProgress(std::uint64_t, std::uint64_t fileDone) override {
        progress_.Reached(std::int64_t(fileDone));
        return true;
    }
    bool OnChecked(engine::FileCheck& check) override {
        progress_.Finish();
        const auto& line = static_cast<const LineCheck&>(check);
        if (line.bad) {
            ReportBadLine(*line.bad, line.name, line.byFileName);
        } else {
            Report(line);
        }
        return true;
    }

private:
    struct Tally {
        int malformed = 0, proper = 0, unreadable = 0, mismatched = 0, verified = 0;
    };

    // Lines naming the same file one after another are checked in one read.
    void Take(engine::ListEntry& entry) {
        ++tally_.proper;
        if (pending_ &&
            (pending_->name != entry.name || pending_->digests.size() == kLargestGroup)) {
            CheckPending();
        }
        if (!pending_) {
            pending_ = std::make_unique<LineCheck>();
            pending_->name = std::move(entry.name);
        }
        pending_->digests.push_back({entry.algorithm, entry.hmac, std::move(entry.hex)});
    }

    // Hands the pending file to the checks, or reports a name that is not
    // opened in its place. A name the list gives is opened as coreutils
    // opens it, from the current folder; on Windows never a network or
    // device path.
    void CheckPending() {
        if (!pending_) return;
        const engine::ListedPath listed =
            engine::ResolveListedName(listName_, pending_->name, engine::NamesFrom::CurrentFolder);
        if (listed.refusal != engine::NameRefusal::None) {
            pending_->refusal = engine::RefusalReason(listed.refusal);
        } else {
            pending_->path = listed.path;
        }
        checks_.Add(std::move(pending_));
    }

    void ReportAllTaken() {
        CheckPending();
        checks_.Drain();
    }

    // "SHA256 " when the lines can only be of one algorithm, as in coreutils' warning.
    std::string KnownTag(const Algorithm* byFileName) const {
        if (options_.algorithms.size() == 1) return options_.algorithms[0]->tag + std::string(" ");
        if (options_.algorithms.empty() && byFileName != nullptr)
            return byFileName->tag + std::string(" ");
        return "";
    }

    // In its place among the files' reports.
    void AddBadLine(const engine::BadLine& bad, const std::string& shownList,
                    const Algorithm* byFileName) {
        CheckPending();
        auto line = std::make_unique<LineCheck>();
        line->bad = bad;
        line->name = Quoted(shownList) + ": " + std::to_string(bad.line) + ": ";
        line->byFileName = byFileName;
        checks_.Add(std::move(line));
    }

    // `where`: the list and the line number, as the message starts.
    void ReportBadLine(const engine::BadLine& bad, const std::string& where,
                       const Algorithm* byFileName) {
        ++tally_.malformed;
        if (!bad.problem.empty()) {
            // Each once per list; --status prints nothing at all.
            if (lineErrors_.insert(bad.problem).second && !options_.status) {
                ReportError(where + bad.problem);
            }
        } else if (options_.warn) {
            ReportError(where + "improperly formatted " + KnownTag(byFileName) + "checksum line");
        }
    }

    void Report(const LineCheck& check) {
        const bool missing = !check.opened && check.refusal.empty() &&
                             check.error.status == engine::StatusNotFound;
        if (missing && options_.ignoreMissing) return;
        std::string reason = check.error.reason;
        if (!check.refusal.empty()) {
            reason = "not opened: " + check.refusal;
        } else if (!check.opened &&
                   engine::KindOf(check.path) == engine::PathKind::Directory) {
            reason = "Is a directory";
        }
        const std::string shown = CheckReportName(check.name);
        for (std::size_t i = 0; i < check.digests.size(); ++i) {
            if (!check.read) {
                ReportError(Quoted(check.name) + ": " + reason);
                if (!options_.status) Print(shown + ": FAILED open or read\n");
                ++tally_.unreadable;
                continue;
            }
            ++tally_.verified;
            const bool match = check.outcomes[i] == engine::DigestOutcome::Matches;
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
    std::unique_ptr<LineCheck> pending_;
    int status_ = kExitSuccess;
    ListedInputs inputs_;
    engine::FileChecks checks_;  // last: its workers end before the rest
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
