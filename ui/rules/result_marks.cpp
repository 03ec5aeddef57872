#include "result_marks.h"

#include <algorithm>

#include "clipboard_match.h"
#include "engine/calculation/algorithm_names.h"

namespace ui {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameHex(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// By row, and by size for the BLAKE2b lengths, which share the 64-byte row.
bool SameAlgorithm(const digest::AlgorithmDescription* a, const digest::AlgorithmDescription* b) {
    return a != nullptr && b != nullptr && a->row == b->row && a->digestSize == b->digestSize;
}

// Whether a result is shown for every algorithm whose digests have
// `hexDigits` digits.
bool EveryCandidateShown(std::size_t hexDigits, const std::vector<ShownResult>& results) {
    for (const digest::AlgorithmDescription* candidate : engine::ListedAlgorithms) {
        if (2 * candidate->digestSize != hexDigits) continue;
        const bool shown = std::any_of(results.begin(), results.end(), [&](const ShownResult& r) {
            return !r.hex.empty() && SameAlgorithm(r.algorithm, candidate);
        });
        if (!shown) return false;
    }
    return true;
}

// Marks the undecided results that `expected` judges.
void Judge(const engine::ExpectedDigest& expected, const std::vector<ShownResult>& results,
           std::vector<ResultMark>& marks) {
    const auto undecided = [&](std::size_t i) {
        return marks[i].kind == ResultMark::Kind::None && !results[i].hex.empty();
    };
    const auto mark = [&](std::size_t i, bool equal) {
        marks[i] = {equal ? ResultMark::Kind::Match : ResultMark::Kind::Mismatch, expected.source};
    };
    if (expected.algorithm != nullptr) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (undecided(i) && SameAlgorithm(results[i].algorithm, expected.algorithm)) {
                mark(i, SameHex(results[i].hex, expected.hex));
            }
        }
        return;
    }
    // A digest without its algorithm: any result of its length may be the
    // one it stands for. Equal ones are green; red is certain only when every
    // algorithm of that length is shown and none is equal.
    std::vector<std::size_t> sameLength;
    bool anyEqual = false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!undecided(i) || results[i].hex.size() != expected.hex.size()) continue;
        sameLength.push_back(i);
        anyEqual = anyEqual || SameHex(results[i].hex, expected.hex);
    }
    if (!anyEqual && !EveryCandidateShown(expected.hex.size(), results)) return;
    for (std::size_t i : sameLength) {
        const bool equal = SameHex(results[i].hex, expected.hex);
        if (equal || !anyEqual) mark(i, equal);
    }
}

}  // namespace

std::vector<ResultMark> JudgeResults(const std::vector<ShownResult>& results,
                                     const MarkSources& sources) {
    std::vector<ResultMark> marks(results.size());
    if (sources.plainFileDigests) {
        for (const auto* list : {&sources.besideFile, &sources.namingFile}) {
            for (const engine::ExpectedDigest& expected : *list) Judge(expected, results, marks);
        }
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (marks[i].kind == ResultMark::Kind::None &&
            MatchesClipboard(results[i].hex, sources.clipboard)) {
            marks[i] = {ResultMark::Kind::Match, std::string()};
        }
    }
    return marks;
}

}  // namespace ui
