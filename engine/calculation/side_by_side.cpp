#include "side_by_side.h"

#include <cstring>

#include "digest/digest.h"
#include "hasher.h"

namespace engine {

namespace {

// What keeps a block function from going faster.
enum class Pace {
    Other,         // the execution units, or memory
    ChainOfSteps,  // each step waits for the one before: MD5, MD4
    ShaRounds,     // the SHA extensions' rounds, each waiting for the last
};

Pace PaceOf(const Hasher& hasher) {
    const digest::AlgorithmDescription* algorithm = hasher.PlainAlgorithm();
    if (algorithm == nullptr) return Pace::Other;
    switch (algorithm->row) {
        case digest::id::Md5:
        case digest::id::Md4:
            return Pace::ChainOfSteps;
        case digest::id::Sha1:
        case digest::id::Sha256:
        case digest::id::Sha224:
            return algorithm->kernels != nullptr &&
                           std::strcmp(algorithm->kernels()->Active(), "SHA extensions") == 0
                       ? Pace::ShaRounds
                       : Pace::Other;
        default:
            return Pace::Other;
    }
}

// Bytes each hasher takes in its turn: one block of every paired algorithm,
// so that both block functions are in flight in the processor at once.
constexpr std::uint32_t kTurn = 64;

class SideBySide final : public Hasher {
public:
    SideBySide(Hasher& first, Hasher& second) : first_(first), second_(second) {}
    void Update(const void* data, std::uint32_t length) override {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::uint32_t done = 0; done < length; done += kTurn) {
            const std::uint32_t turn = length - done < kTurn ? length - done : kTurn;
            first_.Update(bytes + done, turn);
            second_.Update(bytes + done, turn);
        }
        if (length == 0) {
            first_.Update(data, 0);
            second_.Update(data, 0);
        }
    }
    // A pair lives only inside a pass: its hashers give their own digests.
    void Final(std::uint8_t*) override {}
    void HexDigest(char* text) override { text[0] = '\0'; }
    std::int32_t DigestSize() const override { return 0; }

private:
    Hasher& first_;
    Hasher& second_;
};

}  // namespace

std::vector<Hasher*> PairUp(const std::vector<Hasher*>& hashers, std::size_t cores,
                            std::vector<std::unique_ptr<Hasher>>& pairs) {
    std::vector<Hasher*> rest, chains, rounds;
    for (Hasher* hasher : hashers) {
        switch (PaceOf(*hasher)) {
            case Pace::ChainOfSteps:
                chains.push_back(hasher);
                break;
            case Pace::ShaRounds:
                rounds.push_back(hasher);
                break;
            case Pace::Other:
                rest.push_back(hasher);
                break;
        }
    }
    // The SHA rounds beside a chain of steps first, then beside each other.
    std::size_t count = hashers.size();
    std::vector<Hasher*> result = rest;
    const auto pair = [&](Hasher* first, Hasher* second) {
        pairs.push_back(std::make_unique<SideBySide>(*first, *second));
        result.push_back(pairs.back().get());
        --count;
    };
    std::size_t r = 0;
    for (Hasher* chain : chains) {
        if (count > cores && r < rounds.size()) {
            pair(chain, rounds[r++]);
        } else {
            result.push_back(chain);
        }
    }
    for (; count > cores && r + 1 < rounds.size(); r += 2) pair(rounds[r], rounds[r + 1]);
    result.insert(result.end(), rounds.begin() + std::ptrdiff_t(r), rounds.end());
    return result;
}

}  // namespace engine
