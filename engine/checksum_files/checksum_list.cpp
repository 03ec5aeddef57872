/*
 * Turns checksum lists into entries and bad lines, and writes single lines of per-algorithm
 * checksum files. ChecksumListReader pulls byte pieces from its ListSource in Fill, settles the
 * encoding from a byte-order mark in the first bytes, and appends decoded UTF-8 to text_. NextLine
 * cuts that text at end_ and flags lines that are too long, and Next numbers each line. Judge
 * parses the line with ReadChecksumLine and resolves its algorithm through Resolve, leaving the
 * result in entry_ or bad_ for the caller to take before the next call. ReadChecksumList drives
 * the same reader over a string already in memory.
 */
#include "checksum_list.h"

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/blake2b_lengths.h"
#include "engine/calculation/file_reader.h"
#include "engine/calculation/hasher.h"
#include "formats/checksum_format.h"

namespace engine {

namespace {

using Algorithm = digest::AlgorithmDescription;
using Kind = ChecksumLine::Kind;

// Longer lines are no checksum lines: a name is at most 32,767 UTF-16 units.
constexpr std::size_t kLongestLine = 1 << 20;

// Compares descriptor addresses, so only the BLAKE2b descriptor object itself matches.
bool IsBlake2b(const Algorithm* algorithm) { return algorithm == &digest::Blake2bAlgorithm; }

// What decides a line's algorithm, or why none can.
struct Resolution {
    // A null algorithm with empty text is what Judge reports as an improperly formatted line.
    const Algorithm* algorithm = nullptr;
    AlgorithmFrom from = AlgorithmFrom::Line;
    LineProblem problem = LineProblem::Malformed;
    std::string detail;
    std::string text;  // as the console says it; empty: improperly formatted
};

Resolution Problem(LineProblem kind, std::string detail, std::string text) {
    Resolution resolution;
    resolution.problem = kind;
    resolution.detail = std::move(detail);
    resolution.text = std::move(text);
    return resolution;
}

Resolution Resolved(const Algorithm* algorithm, AlgorithmFrom from) {
    Resolution resolution;
    resolution.algorithm = algorithm;
    resolution.from = from;
    return resolution;
}

// A GNU line's algorithm: the one of -a with the line's digest length,
// else the one the list's name gives, else the everyday one of that length.
// BLAKE2b given by -a or the name stands for BLAKE2b of the line's length,
// as b2sum -l writes it.
Resolution GnuLineAlgorithm(const ChecksumLine& line, const Algorithm* byName,
                            const ListRules& rules) {
    // The digest size in bytes; the hex has an even number of digits, so 64 digits give 32.
    const std::size_t size = line.hex.size() / 2;
    std::vector<const Algorithm*> candidates;
    AlgorithmFrom from = AlgorithmFrom::DigestLength;
    if (!rules.algorithms.empty()) {
        from = AlgorithmFrom::Option;
        for (const Algorithm* each : rules.algorithms) {
            if (each->digestSize == size) candidates.push_back(each);
        }
        // No -a algorithm has this size, so each BLAKE2b among them becomes BLAKE2b of the line's
        // size; with -a blake2b and 64 digits, that is BLAKE2b of 32 bytes.
        if (candidates.empty()) {
            for (const Algorithm* each : rules.algorithms) {
                if (IsBlake2b(each)) candidates.push_back(Blake2bOfLength(size));
            }
        }
    } else if (byName != nullptr) {
        // The size is not checked here; Resolve turns a mismatch into a malformed line.
        return Resolved(IsBlake2b(byName) ? Blake2bOfLength(size) : byName,
                        AlgorithmFrom::ListName);
    } else if (const Algorithm* everyday = FromDigestLength(line.hex.size())) {
        return Resolved(everyday, AlgorithmFrom::DigestLength);
    } else {
        // No everyday algorithm has this length, so every listed one of that size is collected,
        // and more than one is reported below as ambiguous.
        for (const Algorithm* each : ListedAlgorithms) {
            if (each->digestSize == size) candidates.push_back(each);
        }
    }
    // With -a sha256 -a sha3-256 and 64 digits, both are candidates, and the text names "sha256,
    // sha3-256".
    if (candidates.size() > 1) {
        std::string names;
        for (const Algorithm* each : candidates) {
            names += (names.empty() ? "" : ", ") + std::string(each->commandName);
        }
        return Problem(LineProblem::Ambiguous, names,
                       "a checksum of " + std::to_string(2 * size) + " hex digits could be " +
                           names + "; name the algorithm with -a");
    }
    // No candidate gives a null algorithm with empty text, which the caller treats as malformed.
    return Resolved(candidates.empty() ? nullptr : candidates[0], from);
}

// The algorithm of a line and whether it is an HMAC, or why it is no entry.
Resolution Resolve(const ChecksumLine& line, const Algorithm* byName, const ListRules& rules,
                   bool* hmac) {
    Resolution resolution;
    switch (line.kind) {
        case Kind::Tagged:
            // The tag says which: an HMAC- tag needs the key, a plain tag is
            // a plain digest even when a key is given.
            if (line.algorithm == nullptr) {
                return Problem(LineProblem::UnsupportedAlgorithm, line.tag,
                               "unsupported algorithm " + line.tag);
            }
            // Either kind of key is enough for an HMAC- tag.
            if (line.hmac && !rules.hmacKey && !rules.taggedHmacKey) {
                return Problem(LineProblem::NeedsKey, "",
                               "HMAC lines are checked with their key (--hmac or --hmac-hex)");
            }
            *hmac = line.hmac;
            resolution = Resolved(line.algorithm, AlgorithmFrom::Line);
            break;
        case Kind::Sfv:
            resolution = Resolved(line.algorithm, AlgorithmFrom::Line);
            break;
        case Kind::Gnu:
            *hmac = rules.hmacKey;
            // A GNU line carries its own algorithm only in a form that names it, such as xxhsum's
            // XXH3_ prefix.
            resolution = line.algorithm != nullptr ? Resolved(line.algorithm, AlgorithmFrom::Line)
                                                   : GnuLineAlgorithm(line, byName, rules);
            break;
        default:
            // Ignored and malformed lines get the default: null algorithm, Malformed, empty text.
            return Resolution{};
    }
    const Algorithm* algorithm = resolution.algorithm;
    // A digest whose length does not fit its algorithm is malformed; a tagged SHA256 line with 40
    // digits, for example. A problem that already has its text, such as an ambiguity, is kept as
    // it is.
    if (algorithm == nullptr || algorithm->digestSize != line.hex.size() / 2) {
        return resolution.text.empty() ? Resolution{} : resolution;
    }
    // The length is checked first, so a malformed HMAC line reports as malformed, not as NoHmac.
    if (*hmac && !AcceptsHmac(*algorithm)) {
        return Problem(LineProblem::NoHmac, algorithm->commandName,
                       "HMAC is not defined for " + std::string(algorithm->commandName));
    }
    return resolution;
}

}  // namespace

// An empty list name, as for standard input, gives no algorithm by name and the GNU and tagged
// format.
ChecksumListReader::ChecksumListReader(std::string_view listName, const ListRules& rules,
                                       ListSource source)
    : rules_(rules),
      byName_(listName.empty() ? nullptr : FromChecksumFileName(listName)),
      format_(!listName.empty() && IsSfvFileName(listName) ? ListFormat::Sfv
                                                           : ListFormat::Checksums),
      source_(std::move(source)),
      end_(rules.end == LineEnd::Nul ? '\0' : '\n') {}

// Takes the next piece of the source; false once it has ended (or failed).
bool ChecksumListReader::Fill() {
    if (sourceEnded_) return false;
    std::string piece;
    // A failing source ends the list; a reason is supplied when the source gave none.
    if (!source_(&piece, &failure_)) {
        sourceEnded_ = true;
        if (failure_.empty()) failure_ = "Input/output error";
        return false;
    }
    // An empty piece is the source's end.
    const bool last = piece.empty();
    if (last) sourceEnded_ = true;
    if (!knowsEncoding_) {
        // The byte-order mark, if any, is in the first three bytes.
        undecided_ += piece;
        // Waits for three bytes unless the source has ended, since a mark may be split across
        // pieces.
        if (undecided_.size() < 3 && !last) return true;
        std::size_t mark = 0;
        // mark receives the length of the byte-order mark, which is skipped below.
        const TextEncoding encoding = EncodingByMark(undecided_, &mark);
        if (encoding != TextEncoding::Utf8) {
            utf16_.emplace(encoding == TextEncoding::Utf16BigEndian);
        }
        knowsEncoding_ = true;
        piece = undecided_.substr(mark);
        undecided_.clear();
        undecided_.shrink_to_fit();
    }
    // What was given as lines goes, so that the text holds about one line.
    if (start_ > 0 && start_ >= text_.size() / 2) {
        text_.erase(0, start_);
        start_ = 0;
    }
    if (utf16_) {
        utf16_->Decode(piece, &text_);
        if (last) utf16_->Finish(&text_);
    } else {
        text_ += piece;
    }
    return true;
}

bool ChecksumListReader::NextLine(std::string_view* line) {
    while (true) {
        // Resumes past the bytes already known to hold no line end, so a long line is not searched
        // again with each piece.
        const std::size_t end = text_.find(end_, start_ + scanned_);
        if (end != std::string::npos) {
            *line = std::string_view(text_).substr(start_, end - start_);
            // A line found whole but over the limit is still returned; Next reports it as too
            // long.
            if (line->size() > kLongestLine) skipping_ = true;
            start_ = end + 1;
            scanned_ = 0;
            return true;
        }
        scanned_ = text_.size() - start_;
        // The buffered part is dropped. The rest of the line, once its end arrives, is returned as
        // one line with skipping_ still set, so the overlong line becomes one bad line.
        if (scanned_ > kLongestLine) {
            // Dropped as it comes, up to its end: a line this long is no checksum line.
            skipping_ = true;
            start_ = text_.size();
            scanned_ = 0;
        }
        if (!Fill()) {
            // The remainder is returned even after a failed read; Next then reports Failed once no
            // lines are left.
            if (start_ >= text_.size()) return false;
            // The last line, without a line end.
            *line = std::string_view(text_).substr(start_);
            start_ = text_.size();
            scanned_ = 0;
            return true;
        }
    }
}

ChecksumListReader::Item ChecksumListReader::Next() {
    std::string_view text;
    while (NextLine(&text)) {
        ++number_;
        // The overlong line is never parsed; its number is the line it ended on.
        if (skipping_) {
            skipping_ = false;
            bad_ = BadLine{number_, "line too long", LineProblem::TooLong, ""};
            return Item::BadLine;
        }
        const Item item = Judge(text);
        // End from Judge means an ignored line, so reading continues.
        if (item != Item::End) return item;
    }
    // failure_ is only set when the source fails, so a clean end gives End.
    return failure_.empty() ? Item::End : Item::Failed;
}

// An entry, a bad line, or End for a line that gives nothing.
ChecksumListReader::Item ChecksumListReader::Judge(std::string_view text) {
    // The converted text lives in line_, which must outlive the view passed on.
    if (IsLegacyLine(text)) {
        line_ = LineAsUtf8(text);
        text = line_;
    }
    ChecksumLine line = ReadChecksumLine(text, format_, rules_.end);
    if (line.kind == Kind::Ignored) return Item::End;
    bool hmac = false;
    Resolution resolution = Resolve(line, byName_, rules_, &hmac);
    // Every Problem result has a null algorithm, so any line with a reason is reported here.
    if (resolution.algorithm == nullptr || !resolution.text.empty()) {
        bad_ = BadLine{number_, std::move(resolution.text), resolution.problem,
                       std::move(resolution.detail)};
        return Item::BadLine;
    }
    // The parsed name and hex are moved, not copied; entry_ is overwritten by the next entry.
    entry_ = ListEntry{number_, std::move(line.name), resolution.algorithm,
                       hmac,    std::move(line.hex),  resolution.from};
    return Item::Entry;
}

ChecksumList ReadChecksumList(std::string_view content, std::string_view listName,
                              const ListRules& rules) {
    bool given = false;
    // Hands over the whole content once, then an empty piece to end the list; this source never
    // fails.
    ChecksumListReader reader(listName, rules, [&](std::string* piece, std::string*) {
        if (!given) *piece = std::string(content);
        given = true;
        return true;
    });
    ChecksumList list;
    list.byName = reader.byName();
    while (true) {
        switch (reader.Next()) {
            case ChecksumListReader::Item::Entry:
                list.entries.push_back(std::move(reader.entry()));
                continue;
            case ChecksumListReader::Item::BadLine:
                list.badLines.push_back(reader.badLine());
                continue;
            // End, or Failed, which this source cannot cause.
            default:
                return list;
        }
    }
}

bool ReadWholeFile(const std::string& path, std::string* content, std::string* reason,
                   std::uint64_t limit) {
    constexpr const char* kTooLarge = "File too large";
    FileReader reader;
    content->clear();
    if (reader.OpenUtf8(path.c_str()) != StatusSuccess) {
        *reason = reader.Error().reason;
        return false;
    }
    // Refuses early when the size is known; the running check below covers files of unknown or
    // changing size.
    if (reader.HasSize() && reader.Size() > limit) {
        *reason = kTooLarge;
        return false;
    }
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::uint32_t count = 0;
    do {
        if (!reader.Read(chunk.data(), std::uint32_t(chunk.size()), &count)) {
            *reason = reader.Error().reason;
            return false;
        }
        if (content->size() + count > limit) {  // a file that grew, or a pipe
            *reason = kTooLarge;
            content->clear();
            return false;
        }
        content->append(reinterpret_cast<const char*>(chunk.data()), count);
    } while (count == chunk.size());
    return true;
}

std::string ChecksumFileExtension(const digest::AlgorithmDescription& algorithm) {
    // Chosen by descriptor address, like IsBlake2b.
    if (&algorithm == &digest::Crc32Algorithm) return "sfv";
    if (&algorithm == &digest::Blake3Algorithm) return "b3";  // as b3sum's users name them
    return algorithm.commandName;
}

std::string ChecksumFileLine(const digest::AlgorithmDescription& algorithm, std::string_view name,
                             std::string_view hex, std::string* refusal) {
    // The form follows the extension the file will get, so the line is written the way that file's
    // name will be read back.
    const LineForm form = FileLineForm("." + ChecksumFileExtension(algorithm));
    std::string line, why;
    // A default LineStyle means coreutils' name rule and newline-ended lines.
    if (!WriteChecksumLine({&algorithm, name, hex}, form, LineStyle{}, &line, &why)) {
        if (refusal != nullptr) *refusal = why;
        return {};
    }
    return line;
}

}  // namespace engine
