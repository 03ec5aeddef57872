#include "calculator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "file_reader.h"
#include "hasher.h"
#include "hex_decode.h"
#include "hmac_hasher.h"
#include "pieces.h"
#include "selectable.h"

namespace engine {

namespace {

// How to make the hashers of selection index I: the plain one, and the HMAC
// one for algorithms that offer it.
template <std::size_t I>
std::unique_ptr<Hasher> MakePlain() {
    return std::make_unique<PlainHasher<*SelectableAlgorithms[I].algorithm>>();
}

template <std::size_t I>
std::unique_ptr<Hasher> MakeHmac(const std::uint8_t* key, std::size_t keyLength) {
    return std::make_unique<HmacHasherOf<*SelectableAlgorithms[I].algorithm>>(key, keyLength);
}

struct HasherMakers {
    std::unique_ptr<Hasher> (*plain)();
    std::unique_ptr<Hasher> (*hmac)(const std::uint8_t* key, std::size_t keyLength);
};

template <std::size_t I>
constexpr HasherMakers MakersOf() {
    if constexpr (SelectableAlgorithms[I].offersHmac()) {
        return {MakePlain<I>, MakeHmac<I>};
    } else {
        return {MakePlain<I>, nullptr};
    }
}

template <std::size_t... I>
constexpr std::array<HasherMakers, sizeof...(I)> MakersFor(std::index_sequence<I...>) {
    return {{MakersOf<I>()...}};
}

constexpr auto kMakers = MakersFor(std::make_index_sequence<SelectableAlgorithmCount>());

constexpr std::uint32_t kLargestDigest = [] {
    std::uint32_t largest = 0;
    for (const SelectableAlgorithm& a : SelectableAlgorithms) {
        largest = std::max(largest, a.algorithm->digestSize);
    }
    return largest;
}();

constexpr std::uint32_t kChunkSize = 8192;

class NoBusyIndicator final : public BusyIndicator {
public:
    void Begin() override {}
    void End() override {}
};

NoBusyIndicator noBusyIndicator;
BusyIndicator* busyIndicator = &noBusyIndicator;

// Shows the busy indicator for one scope, whichever way the scope is left.
class BusyScope {
public:
    BusyScope() : indicator_(busyIndicator) { indicator_->Begin(); }
    ~BusyScope() { indicator_->End(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyIndicator* indicator_;
};

// The bytes a text or hex string stands for, in one heap buffer.
struct Bytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t length = 0;
};

// Hex text must have passed CheckHex; it decodes in pieces of an even number
// of digits, since the decoder counts in 32 bits.
Bytes ToBytes(const char* text, bool hex) {
    const std::size_t count = std::strlen(text);
    Bytes bytes;
    bytes.length = hex ? count / 2 : count;
    bytes.data.reset(new std::uint8_t[bytes.length]);
    if (hex) {
        std::size_t done = 0;
        FeedInPieces(bytes.data.get(), bytes.length, [&](std::uint8_t* out, std::uint32_t n) {
            HexDecode(out, text + 2 * done, 2 * n);
            done += n;
        });
    } else {
        std::memcpy(bytes.data.get(), text, count);
    }
    return bytes;
}

bool IsEvenHexString(const char* text) { return CheckHex(text, std::strlen(text)).ok(); }

}  // namespace

BusyIndicator* SetBusyIndicator(BusyIndicator* indicator) {
    BusyIndicator* previous = busyIndicator == &noBusyIndicator ? nullptr : busyIndicator;
    busyIndicator = indicator != nullptr ? indicator : &noBusyIndicator;
    return previous;
}

int Calculator::Run(int dataFormat, const char* data, int hmac, int keyFormat, const char* key,
                    const unsigned char selection[SelectableAlgorithmCount],
                    std::vector<std::string>& results) {
    BusyScope busy;

    // The main dialog never passes broken hex; other callers get a refusal
    // instead of a read or write past the decoded buffer.
    if ((dataFormat == DataHex && !IsEvenHexString(data)) ||
        (hmac != 0 && keyFormat == KeyHex && !IsEvenHexString(key))) {
        return StatusInvalidHex;
    }

    HasherSlots slots;
    if (hmac == 0) {
        for (int i = 0; i < SelectableAlgorithmCount; ++i) {
            if (selection[i] != 0) slots[i] = kMakers[i].plain();
        }
    } else {
        const Bytes keyBytes = ToBytes(key, keyFormat == KeyHex);
        for (int i = 0; i < SelectableAlgorithmCount; ++i) {
            if (selection[i] != 0 && kMakers[i].hmac != nullptr) {
                slots[i] = kMakers[i].hmac(keyBytes.data.get(), keyBytes.length);
            }
        }
    }

    int status;
    if (dataFormat == DataFile) {
        status = DigestFile(slots, data);
    } else {
        const Bytes bytes = ToBytes(data, dataFormat == DataHex);
        FeedInPieces(
            bytes.data.get(), bytes.length,
            [&](const std::uint8_t* piece, std::uint32_t n) { DigestBuffer(slots, piece, n); });
        status = StatusSuccess;
    }
    if (status != StatusSuccess) return status;

    // Build all 13 entries first, so a failure part-way appends nothing.
    std::vector<std::string> entries(SelectableAlgorithmCount);
    for (int i = 0; i < SelectableAlgorithmCount; ++i) {
        Hasher* hasher = slots[i].get();
        if (hasher == nullptr) continue;
        char text[2 * kLargestDigest + 1];
        hasher->HexDigest(text);
        text[2 * hasher->DigestSize()] = '\0';
        entries[i] = text;
    }
    results.reserve(results.size() + entries.size());  // the only step that may throw
    results.insert(results.end(), std::make_move_iterator(entries.begin()),
                   std::make_move_iterator(entries.end()));
    return StatusSuccess;
}

int Calculator::DigestBuffer(const HasherSlots& slots, const void* data, std::uint32_t length) {
    for (int i = 0; i < SelectableAlgorithmCount; ++i) {
        if (Hasher* hasher = slots[i]) hasher->Update(data, length);
    }
    return StatusSuccess;
}

int Calculator::DigestFile(const HasherSlots& slots, const char* path) {
    FileReader file;
    const int status = file.Open(path);
    if (status != StatusSuccess) return status;
    std::uint8_t chunk[kChunkSize];
    std::uint32_t count;
    do {
        if (!file.Read(chunk, kChunkSize, &count)) return StatusAccessDenied;
        // A file that ends on a chunk boundary ends with an Update of 0 bytes.
        DigestBuffer(slots, chunk, count);
    } while (count == kChunkSize);
    return StatusSuccess;
}

}  // namespace engine
