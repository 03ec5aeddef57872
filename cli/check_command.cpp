// Verifying checksum files: GNU lines, tagged lines and .sfv files,
// reported as coreutils' *sum programs report them.
#include <set>

#include "commands.h"
#include "engine/calculation/algorithm_names.h"
#include "engine/checksum_files/checksum_list.h"
#include "engine/files/folders.h"
#include "engine/calculation/hasher.h"
#include "format.h"
#include "messages.h"
#include "platform.h"

namespace cli {

namespace {

using Algorithm = digest::AlgorithmDescription;

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool ReadWhole(engine::FileReader& input, std::string* content) {
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::uint32_t count = 0;
    do {
        if (!input.Read(chunk.data(), std::uint32_t(chunk.size()), &count)) return false;
        content->append(reinterpret_cast<const char*>(chunk.data()), count);
    } while (count == chunk.size());
    return true;
}

// One file to verify against one or more lines that follow one another.
struct Expected {
    const Algorithm* algorithm;
    bool hmac;  // computed with the key of --hmac or --hmac-hex
    std::string hex;
};

class Checker {
public:
    explicit Checker(const Options& options)
        : options_(options),
          progress_(IsTerminal(Stream::Err) && !options.quiet && !options.status) {}

    int status() const { return status_; }

    void List(const std::string& listName) {
        const std::string shownList = listName == "-" ? "standard input" : listName;
        engine::FileReader input;
        std::string content;
        if (OpenInput(listName, input) != engine::StatusSuccess || !ReadWhole(input, &content)) {
            ReportError(Quoted(shownList) + ": " + input.Error().reason);
            status_ = kExitFailure;
            return;
        }
        tally_ = Tally{};
        lineErrors_.clear();
        const bool standardInput = listName == "-";
        engine::ListRules rules;
        rules.algorithms = options_.algorithms;
        rules.hmacKey = options_.hmacKey.has_value();
        rules.end = options_.zero ? engine::LineEnd::Nul : engine::LineEnd::Newline;
        engine::ChecksumList list =
            engine::ReadChecksumList(content, standardInput ? "" : listName, rules);

        // Bad lines are reported in their place among the results.
        auto bad = list.badLines.begin();
        for (engine::ListEntry& entry : list.entries) {
            for (; bad != list.badLines.end() && bad->line < entry.line; ++bad) {
                ReportBadLine(*bad, shownList, list.byName);
            }
            ++tally_.proper;
            if (!pending_.empty() && pendingName_ != entry.name) VerifyPending();
            pendingName_ = std::move(entry.name);
            pending_.push_back({entry.algorithm, entry.hmac, std::move(entry.hex)});
        }
        for (; bad != list.badLines.end(); ++bad) ReportBadLine(*bad, shownList, list.byName);
        VerifyPending();
        Summarize(shownList);
    }

private:
    struct Tally {
        int malformed = 0, proper = 0, unreadable = 0, mismatched = 0, verified = 0;
    };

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
        ++tally_.malformed;
        const std::string where = Quoted(shownList) + ": " + std::to_string(bad.line) + ": ";
        if (!bad.problem.empty()) {
            // Each once per list; --status prints nothing at all.
            if (lineErrors_.insert(bad.problem).second && !options_.status) {
                ReportError(where + bad.problem);
            }
        } else if (options_.warn) {
            ReportError(where + "improperly formatted " + KnownTag(byFileName) + "checksum line");
        }
    }

    // Reads the pending file once for all its lines and reports each line.
    void VerifyPending() {
        if (pending_.empty()) return;
        const std::string shown = CheckReportName(pendingName_);
        DigestSet digests;
        for (const Expected& expected : pending_) {
            if (expected.hmac) {
                const std::vector<std::uint8_t>& key = *options_.hmacKey;
                digests.push_back(
                    engine::MakeHmacHasher(*expected.algorithm, key.data(), key.size()));
            } else {
                digests.push_back(engine::MakeHasher(*expected.algorithm));
            }
        }

        engine::FileReader input;
        const int opened = OpenInput(pendingName_, input);
        if (opened == engine::StatusNotFound && options_.ignoreMissing) {
            pending_.clear();
            return;
        }
        const bool read = opened == engine::StatusSuccess &&
                          DigestInput(input, pendingName_, digests, progress_);
        std::string reason = input.Error().reason;
        if (opened != engine::StatusSuccess && engine::KindOf(pendingName_) == engine::PathKind::Directory) {
            reason = "Is a directory";
        }
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (!read) {
                ReportError(Quoted(pendingName_) + ": " + reason);
                if (!options_.status) Print(shown + ": FAILED open or read\n");
                ++tally_.unreadable;
                continue;
            }
            ++tally_.verified;
            const bool match = engine::HexDigest(*digests[i]) == pending_[i].hex;
            if (!match) ++tally_.mismatched;
            if (options_.status || (match && options_.quiet)) continue;
            Print(shown + (match ? ": OK\n" : ": FAILED\n"));
        }
        pending_.clear();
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
            ReportError(Quoted(shownList) + ": no file was verified");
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
    std::string pendingName_;
    std::vector<Expected> pending_;
    int status_ = kExitSuccess;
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
