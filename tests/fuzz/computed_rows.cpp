/*
 * Builds, once and on first use, a map from each row of the digest table to its description in the
 * list of computed algorithms, and answers the public queries from it. ByRow fills the map and
 * probes every row through Probe. ComputedRows, DescriptionOf, Computes and EncodesReversed all
 * read through ByRow, so the first call to any of them runs every check. A row that disagrees with
 * the list stops the run through FUZZ_CHECK.
 */
#include "computed_rows.h"

#include <algorithm>
#include <string>

#include "fuzz_support.h"

namespace fuzzsupport {

namespace {

using digest::AlgorithmId;

// Fill byte for buffers a row should leave alone; a row counts as writing when any byte differs
// from it.
constexpr std::uint8_t kUntouched = 0x55;

bool AllUntouched(const GuardedBytes& bytes) {
    const std::string s = bytes.str();
    return std::all_of(s.begin(), s.end(), [](char c) { return std::uint8_t(c) == kUntouched; });
}

enum class Kind { Empty, Forward, Reversed };

// What the row does, seen from outside: its CalculateHex writes the digest of
// Calculate in hex, bytes in order or last first; or it writes nothing, and
// then no other operation writes anything either.
Kind Probe(AlgorithmId id) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    const std::string where = "row " + std::to_string(id);
    // Two hex digits per digest byte plus a closing NUL, so a 4-byte digest gets 9 bytes; the
    // comparisons below expect Hex of the digest followed by '\0'.
    GuardedBytes text(2 * row.digestSize + 1, 0, kUntouched);
    row.CalculateHex(text.chars(), "abc", 3, 0);
    if (!AllUntouched(text)) {
        GuardedBytes digest(row.digestSize, 0);
        row.Calculate(digest.data(), "abc", 3);
        const std::string bytes = digest.str();
        // Forward is tried first, so a digest whose bytes read the same both ways counts as
        // Forward.
        if (text.str() == Hex(bytes) + '\0') return Kind::Forward;
        const std::string reversed(bytes.rbegin(), bytes.rend());
        FUZZ_CHECK(
            text.str() == Hex(reversed) + '\0',
            where + ": CalculateHex of abc is " + text.str() + ", its Calculate " + Hex(bytes));
        return Kind::Reversed;
    }

    // Only reached when CalculateHex wrote nothing. Every other operation then runs over freshly
    // filled buffers and must leave all of them untouched.
    GuardedBytes context(row.contextSize, 0, kUntouched);
    GuardedBytes digest(row.digestSize, 0, kUntouched);
    row.Init(context.data());
    row.InitEx(context.data());
    row.Update(context.data(), "abc", 3);
    row.Final(context.data(), digest.data());
    row.FinalHex(context.data(), text.chars(), 1);
    row.Calculate(digest.data(), "abc", 3);
    FUZZ_CHECK(AllUntouched(context) && AllUntouched(digest) && AllUntouched(text),
               where + " writes, but its CalculateHex writes nothing");
    return Kind::Empty;
}

// The listed descriptions by row, checked against the table and the probe.
const std::vector<const digest::AlgorithmDescription*>& ByRow() {
    // The lambda runs once, for the first caller. Its checks stop the run before any row reaches a
    // fuzz target.
    static const std::vector<const digest::AlgorithmDescription*> byRow = [] {
        std::vector<const digest::AlgorithmDescription*> rows(digest::AlgorithmCount);
        for (const digest::AlgorithmDescription* d : digest::ComputedAlgorithms) {
            // A second description for the same row, or a row index past the table, fails here
            // instead of replacing the first entry.
            FUZZ_CHECK(d->row < digest::AlgorithmCount && rows[d->row] == nullptr,
                       std::string(d->name) + ": listed twice or past the table");
            rows[d->row] = d;
        }
        for (AlgorithmId id = 0; id < digest::AlgorithmCount; ++id) {
            const digest::AlgorithmDescription* d = rows[id];
            const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
            const std::string where = "row " + std::to_string(id);
            const Kind kind = Probe(id);
            // A row must be listed exactly when it computes: Forward or Reversed needs a
            // description, and Empty needs none.
            FUZZ_CHECK((kind != Kind::Empty) == (d != nullptr),
                       where + (d ? " is listed but computes nothing"
                                  : " computes but is not listed as computed"));
            if (d == nullptr) continue;
            FUZZ_CHECK(
                (kind == Kind::Reversed) == (d->hexForm == digest::HexForm::OwnBufferReversed),
                where + ": its text's byte order is not the one its description names");
            FUZZ_CHECK(row.digestSize == d->digestSize && row.blockSize == d->blockSize &&
                           row.contextSize == d->contextSize,
                       where + ": the table's sizes differ from the description's");
        }
        return rows;
    }();
    return byRow;
}

}  // namespace

const std::vector<AlgorithmId>& ComputedRows() {
    static const std::vector<AlgorithmId> rows = [] {
        std::vector<AlgorithmId> computed;
        for (AlgorithmId id = 0; id < digest::AlgorithmCount; ++id) {
            // Ids are walked upward, so the list comes out in row order.
            if (ByRow()[id] != nullptr) computed.push_back(id);
        }
        return computed;
    }();
    return rows;
}

const digest::AlgorithmDescription* DescriptionOf(AlgorithmId id) {
    // An id past the table gives null instead of indexing out of range, so Computes and
    // EncodesReversed return false for it.
    return id < digest::AlgorithmCount ? ByRow()[id] : nullptr;
}

bool Computes(AlgorithmId id) { return DescriptionOf(id) != nullptr; }

bool EncodesReversed(AlgorithmId id) {
    const digest::AlgorithmDescription* d = DescriptionOf(id);
    return d != nullptr && d->hexForm == digest::HexForm::OwnBufferReversed;
}

}  // namespace fuzzsupport
