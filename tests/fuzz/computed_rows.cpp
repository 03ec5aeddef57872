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

bool Probe(digest::AlgorithmId id) {
    const digest::AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    GuardedBytes text(2 * row.digestSize + 1, 0, kUntouched);
    row.CalculateHex(text.chars(), "abc", 3, 0);
    if (!AllUntouched(text)) return true;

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
    return false;
}

}  // namespace

const std::vector<digest::AlgorithmId>& ComputedRows() {
    static const std::vector<digest::AlgorithmId> rows = [] {
        std::vector<digest::AlgorithmId> computed;
        for (digest::AlgorithmId id = 0; id < digest::AlgorithmCount; ++id) {
            if (Probe(id)) computed.push_back(id);
        }
        return computed;
    }();
    return rows;
}

bool Computes(digest::AlgorithmId id) {
    const std::vector<digest::AlgorithmId>& rows = ComputedRows();
    return std::binary_search(rows.begin(), rows.end(), id);
}

}  // namespace fuzzsupport
