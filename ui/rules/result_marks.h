// Which result boxes the window marks green (matches an expected digest) or
// red (does not), and by which source. Plain rules, without Windows.
#ifndef QUANDREL_UI_RESULT_MARKS_H
#define QUANDREL_UI_RESULT_MARKS_H

#include <string>
#include <string_view>
#include <vector>

#include "digest/digest.h"
#include "engine/checksum_files/expected_digests.h"

namespace ui {

struct ResultMark {
    enum class Kind { None, Match, Mismatch };
    Kind kind = Kind::None;
    // The checksum file's name; empty for the clipboard.
    std::string source;

    bool operator==(const ResultMark& other) const {
        return kind == other.kind && source == other.source;
    }
    bool operator!=(const ResultMark& other) const { return !(*this == other); }
};

// One result box: the digest it shows (empty when none) and its algorithm.
struct ShownResult {
    const digest::AlgorithmDescription* algorithm;
    std::string_view hex;
};

// What the marks are judged by.
struct MarkSources {
    // The results are the plain digests of a file (no HMAC): checksum files
    // and lines naming the file may judge them.
    bool plainFileDigests = false;
    std::vector<engine::ExpectedDigest> besideFile;      // checksum files beside it
    std::vector<engine::ExpectedDigest> namingFile;      // clipboard lines naming it
    std::string_view clipboard;                          // the clipboard's whole text
};

// The mark of each result, in the order given. The first source that judges
// a box decides it: the checksum files beside the file, then the clipboard's
// lines naming it (both only for plain file digests), then the clipboard's
// text as a digest that a result equals (MatchesClipboard; a mismatch there
// is no mark, since it may stand for another algorithm). Within a source,
// the first expected digest that judges a box decides it: one of the box's
// algorithm by equality; one without an algorithm (an untagged line whose
// list's name does not give it, or a clipboard line) judges every result of
// its length alike, wherever it comes from: the equal ones green; all of
// them red only when none is equal and a result is shown for every
// algorithm of that length (else the line may be another one's, and
// nothing is marked). An empty result is never marked.
std::vector<ResultMark> JudgeResults(const std::vector<ShownResult>& results,
                                     const MarkSources& sources);

}  // namespace ui

#endif
