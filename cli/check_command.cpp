// Verifying checksum files: GNU lines and tagged lines, reported as
// coreutils' *sum programs report them.
#include <set>

#include "checksum_line.h"
#include "commands.h"
#include "format.h"
#include "messages.h"
#include "platform.h"

namespace cli {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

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
        const Algorithm* byFileName = listName == "-" ? nullptr : FromChecksumFileName(listName);

        std::size_t lineNumber = 0;
        for (std::size_t start = 0; start < content.size();) {
            std::size_t end = content.find('\n', start);
            if (end == std::string::npos) end = content.size();
            const std::string_view text(content.data() + start, end - start);
            start = end + 1;
            ++lineNumber;

            ChecksumLine line = ParseChecksumLine(text);
            if (line.kind == ChecksumLine::Kind::Ignored) continue;
            std::string problem;
            const Algorithm* algorithm = line.kind == ChecksumLine::Kind::Malformed
                                             ? nullptr
                                             : Resolve(line, byFileName, &problem);
            if (algorithm == nullptr) {
                VerifyPending();
                ++tally_.malformed;
                if (!problem.empty() && lineErrors_.insert(problem).second) {
                    ReportError(Quoted(shownList) + ": " + std::to_string(lineNumber) + ": " +
                                problem);
                } else if (options_.warn && problem.empty()) {
                    ReportError(Quoted(shownList) + ": " + std::to_string(lineNumber) +
                                ": improperly formatted " + KnownTag(byFileName) + "checksum line");
                }
                continue;
            }
            ++tally_.proper;
            if (!pending_.empty() && pendingName_ != line.name) VerifyPending();
            pendingName_ = std::move(line.name);
            pending_.push_back({algorithm, std::move(line.hex)});
        }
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

    // The algorithm of a line, or null with a problem to report (or none, for
    // a line that is simply malformed).
    const Algorithm* Resolve(const ChecksumLine& line, const Algorithm* byFileName,
                             std::string* problem) {
        const std::size_t size = line.hex.size() / 2;
        const Algorithm* algorithm = nullptr;
        if (line.kind == ChecksumLine::Kind::Tagged) {
            std::string_view tag = line.tag;
            if (StartsWithIgnoringCase(tag, "HMAC-")) {
                if (!options_.hmacKey) {
                    *problem = "HMAC lines are checked with their key (--hmac or --hmac-hex)";
                    return nullptr;
                }
                tag.remove_prefix(5);
            }
            algorithm = FindByTag(tag);
            if (algorithm == nullptr || DigestSize(algorithm->row) != size) return nullptr;
        } else {
            std::vector<const Algorithm*> candidates = options_.algorithms;
            if (candidates.empty() && byFileName != nullptr) candidates.push_back(byFileName);
            if (candidates.empty()) {
                for (const Algorithm& each : AllAlgorithms()) candidates.push_back(&each);
            }
            std::vector<const Algorithm*> matching;
            for (const Algorithm* candidate : candidates) {
                if (DigestSize(candidate->row) == size) matching.push_back(candidate);
            }
            if (matching.size() > 1) {
                std::string names;
                for (const Algorithm* each : matching)
                    names += (names.empty() ? "" : ", ") + std::string(each->name);
                *problem = "a checksum of " + std::to_string(2 * size) + " hex digits could be " +
                           names + "; name the algorithm with -a";
                return nullptr;
            }
            if (!matching.empty()) algorithm = matching[0];
            if (algorithm == nullptr) return nullptr;
        }
        if (!IsComputed(algorithm->row)) {
            *problem = "this build does not compute " + std::string(algorithm->name);
            return nullptr;
        }
        if (options_.hmacKey && !OffersHmac(algorithm->row)) {
            *problem = "HMAC is not defined for " + std::string(algorithm->name);
            return nullptr;
        }
        return algorithm;
    }

    // Reads the pending file once for all its lines and reports each line.
    void VerifyPending() {
        if (pending_.empty()) return;
        const std::string shown = CheckReportName(pendingName_);
        std::vector<const Algorithm*> algorithms;
        for (const Expected& expected : pending_) algorithms.push_back(expected.algorithm);
        const DigestSet digests = MakeDigests(algorithms, options_);

        engine::FileReader input;
        const int opened = OpenInput(pendingName_, input);
        if (opened == engine::StatusNotFound && options_.ignoreMissing) {
            pending_.clear();
            return;
        }
        const bool read = opened == engine::StatusSuccess &&
                          DigestInput(input, pendingName_, digests, progress_);
        std::string reason = input.Error().reason;
        if (opened != engine::StatusSuccess && KindOf(pendingName_) == PathKind::Directory) {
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
