#include "computed_rows.h"

#include <algorithm>
#include <string>

#include "fuzz_support.h"

namespace fuzzsupport {

namespace {

constexpr std::uint8_t kUntouched = 0x55;

bool AllUntouched(const GuardedBytes& bytes) {
    const std::string s = bytes.str();
    return std::all_of(s.begin(), s.end(), [](char c) { return std::uint8_t(c) == kUntouched; });
}

enum class Kind { Empty, Forward, Reversed };

// A computed row's text is its digest in hex, bytes in order or last first.
Kind Probe(digest::AlgorithmId id) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    GuardedBytes text(2 * row.digestSize + 1, 0, kUntouched);
    row.CalculateHex(text.chars(), "abc", 3, 0);
    if (!AllUntouched(text)) {
        GuardedBytes digest(row.digestSize, 0);
        row.Calculate(digest.data(), "abc", 3);
        const std::string bytes = digest.str();
        if (text.str() == Hex(bytes) + '\0') return Kind::Forward;
        const std::string reversed(bytes.rbegin(), bytes.rend());
        FUZZ_CHECK(text.str() == Hex(reversed) + '\0',
                   "row " + std::to_string(id) + ": CalculateHex of abc is " + text.str() +
                       ", its Calculate " + Hex(bytes));
        return Kind::Reversed;
    }

    GuardedBytes context(row.contextSize, 0, kUntouched);
    GuardedBytes digest(row.digestSize, 0, kUntouched);
    row.Init(context.data());
    row.InitEx(context.data());
    row.Update(context.data(), "abc", 3);
    row.Final(context.data(), digest.data());
    row.FinalHex(context.data(), text.chars(), 1);
    row.Calculate(digest.data(), "abc", 3);
    FUZZ_CHECK(AllUntouched(context) && AllUntouched(digest) && AllUntouched(text),
               "row " + std::to_string(id) + " writes, but its CalculateHex writes nothing");
    return Kind::Empty;
}

struct Rows {
    std::vector<digest::AlgorithmId> computed;
    std::vector<digest::AlgorithmId> reversed;
};

const Rows& Probed() {
    static const Rows rows = [] {
        Rows probed;
        for (digest::AlgorithmId id = 0; id < digest::AlgorithmCount; ++id) {
            const Kind kind = Probe(id);
            if (kind != Kind::Empty) probed.computed.push_back(id);
            if (kind == Kind::Reversed) probed.reversed.push_back(id);
        }
        return probed;
    }();
    return rows;
}

}  // namespace

const std::vector<digest::AlgorithmId>& ComputedRows() { return Probed().computed; }

bool Computes(digest::AlgorithmId id) {
    const std::vector<digest::AlgorithmId>& rows = Probed().computed;
    return std::binary_search(rows.begin(), rows.end(), id);
}

bool EncodesReversed(digest::AlgorithmId id) {
    const std::vector<digest::AlgorithmId>& rows = Probed().reversed;
    return std::binary_search(rows.begin(), rows.end(), id);
}

}  // namespace fuzzsupport
