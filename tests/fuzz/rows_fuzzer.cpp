// Every row of the algorithm table that computes, with any implementation of
// its block function that this CPU runs: the message fed to Update in fuzzed
// pieces (empty ones included, each piece in a buffer of its own
// at its own address) and finished with Final must give what Calculate,
// CalculateHex in both cases, FinalHex after a second message on the same
// context, a context re-initialised with InitEx and, where one is linked, an
// independent implementation give. Contexts, pieces, digests and texts have
// exactly their documented sizes, at every alignment.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "computed_rows.h"
#include "digest/digest.h"
#include "fuzz_support.h"
#include "oracles.h"

namespace {

using digest::AlgorithmDescriptor;
using digest::AlgorithmId;
using fuzzsupport::GuardedBytes;
using fuzzsupport::Hex;

// Feeds `message` in the pieces between the cut positions, each piece copied
// to a buffer of exactly its size placed `offset` + its position bytes past
// an aligned address.
void UpdateInPieces(const AlgorithmDescriptor& row, void* context, const std::string& message,
                    const std::vector<std::size_t>& cuts, std::size_t offset) {
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        GuardedBytes piece(message.data() + at, cut - at, (offset + at) % 16);
        row.Update(context, piece.data(), std::uint32_t(piece.size()));
        at = cut;
    }
}

// Makes one input use the implementation `pick` of the row's block function
// (the portable one when this CPU cannot run that one), and the best one
// again afterwards.
class ForcedKernel {
public:
    ForcedKernel(AlgorithmId id, std::size_t pick) {
        const digest::AlgorithmDescription* d = fuzzsupport::DescriptionOf(id);
        kernels_ = d->kernels != nullptr ? d->kernels() : nullptr;
        if (kernels_ == nullptr) return;
        std::size_t index = pick % kernels_->Count();
        if (!kernels_->Usable(index)) index = kernels_->Count() - 1;
        kernels_->Use(index);
        name_ = kernels_->Name(index);
    }
    ~ForcedKernel() {
        if (kernels_ != nullptr) kernels_->UseBest();
    }
    ForcedKernel(const ForcedKernel&) = delete;
    ForcedKernel& operator=(const ForcedKernel&) = delete;

    const char* name() const { return name_; }

private:
    digest::KernelChoice* kernels_ = nullptr;
    const char* name_ = "the only one";
};

}  // namespace

// Says which rows are fuzzed, which of them have an independent oracle, and
// which implementations of their block functions there are.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string computed, checked, kernels;
    for (AlgorithmId id : fuzzsupport::ComputedRows()) {
        computed += ' ' + std::to_string(id);
        if (fuzzoracle::Digest(id, "", 0)) checked += ' ' + std::to_string(id);
        const digest::AlgorithmDescription* d = fuzzsupport::DescriptionOf(id);
        if (d->kernels == nullptr) continue;
        kernels += std::string(kernels.empty() ? " " : "; ") + d->name + ":";
        for (std::size_t i = 0; i < d->kernels()->Count(); ++i) {
            kernels += std::string(" ") + d->kernels()->Name(i) +
                       (d->kernels()->Usable(i) ? "" : " (not on this CPU)");
        }
    }
    std::fprintf(stderr,
                 "rows that compute:%s\nof them compared with an oracle:%s\n"
                 "block functions:%s\n",
                 computed.c_str(), checked.c_str(), kernels.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<AlgorithmId>& rows = fuzzsupport::ComputedRows();
    if (rows.empty()) return 0;
    FuzzedDataProvider input(data, size);
    const AlgorithmId id = rows[input.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1)];
    const ForcedKernel kernel(id, input.ConsumeIntegral<std::uint8_t>());
    const std::size_t contextOffset = input.ConsumeIntegralInRange<std::size_t>(0, 15);
    const std::size_t dataOffset = input.ConsumeIntegralInRange<std::size_t>(0, 15);
    const std::size_t outOffset = input.ConsumeIntegralInRange<std::size_t>(0, 15);
    const auto upperCase = input.ConsumeIntegral<std::int32_t>();
    std::vector<std::uint16_t> cutPoints(input.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (std::uint16_t& p : cutPoints) p = input.ConsumeIntegral<std::uint16_t>();
    const auto restart = input.ConsumeIntegral<std::uint16_t>();
    const std::string message = input.ConsumeRemainingBytesAsString();

    // Cuts anywhere in the message, equal ones giving empty pieces; the
    // message's end is the last cut.
    std::vector<std::size_t> cuts;
    for (std::uint16_t p : cutPoints) cuts.push_back(p % (message.size() + 1));
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(message.size());

    const AlgorithmDescriptor& row = digest::AlgorithmTable[id];
    const std::uint32_t n = row.digestSize;
    const auto length = std::uint32_t(message.size());
    const std::string where = "row " + std::to_string(id) + " (block function: " + kernel.name() +
                              "), " + std::to_string(message.size()) + " bytes, " +
                              std::to_string(cuts.size()) + " pieces";
    const GuardedBytes whole(message.data(), message.size(), dataOffset);

    GuardedBytes context(row.contextSize, contextOffset);
    row.Init(context.data());
    // An Update of 0 bytes changes nothing.
    const std::string initial = context.str();
    row.Update(context.data(), whole.data(), 0);
    FUZZ_CHECK(context.str() == initial, where + ": an Update of 0 bytes changed the context");

    UpdateInPieces(row, context.data(), message, cuts, dataOffset);
    GuardedBytes digest(n, outOffset);
    row.Final(context.data(), digest.data());
    const std::string expected = digest.str();
    FUZZ_CHECK(digest.Intact(), where);
    // The text shows the digest's bytes in order, or last first for the rows
    // that do so.
    const std::string shown = fuzzsupport::EncodesReversed(id)
                                  ? std::string(expected.rbegin(), expected.rend())
                                  : expected;

    if (const auto oracle = fuzzoracle::Digest(id, message.data(), message.size())) {
        FUZZ_CHECK(expected == *oracle, where + ": " + Hex(expected) + ", oracle " + Hex(*oracle));
    }

    GuardedBytes calculated(n, outOffset);
    row.Calculate(calculated.data(), whole.data(), length);
    FUZZ_CHECK(calculated.str() == expected,
               where + ": Calculate " + Hex(calculated.str()) + ", Final " + Hex(expected));

    for (const std::int32_t flag : {0, upperCase}) {
        GuardedBytes text(2 * n + 1, outOffset);
        row.CalculateHex(text.chars(), whole.data(), length, flag);
        FUZZ_CHECK(text.str() == Hex(shown, flag != 0) + '\0',
                   where + ": CalculateHex with the flag " + std::to_string(flag));
        FUZZ_CHECK(text.Intact(), where);
    }

    // Final left the context as Init does: a second message needs no Init.
    row.Update(context.data(), whole.data(), length);
    GuardedBytes text(2 * n + 1, outOffset);
    row.FinalHex(context.data(), text.chars(), upperCase);
    FUZZ_CHECK(text.str() == Hex(shown, upperCase != 0) + '\0',
               where + ": FinalHex after a first message");

    // InitEx drops what the context absorbed.
    const std::size_t dropped = restart % (message.size() + 1);
    row.Update(context.data(), whole.data(), std::uint32_t(dropped));
    row.InitEx(context.data());
    row.Update(context.data(), whole.data(), length);
    row.Final(context.data(), digest.data());
    FUZZ_CHECK(digest.str() == expected, where + ": Final after InitEx");
    FUZZ_CHECK(context.Intact(), where);
    return 0;
}
