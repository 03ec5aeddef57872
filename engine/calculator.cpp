#include "calculator.h"

#include <cstring>
#include <memory>

#include "file_reader.h"
#include "hasher.h"
#include "hex_decode.h"
#include "hmac_hasher.h"

namespace engine {

namespace {

// The selectable algorithms in selection order: how to make the plain hasher
// and, for rows that offer it, the HMAC hasher.
struct SelectableAlgorithm {
    std::unique_ptr<Hasher> (*makePlain)();
    std::unique_ptr<Hasher> (*makeHmac)(const std::uint8_t* key, std::uint32_t keyLength);
};

template <class H>
std::unique_ptr<Hasher> Make() {
    return std::make_unique<H>();
}

template <class H>
std::unique_ptr<Hasher> MakeHmac(const std::uint8_t* key, std::uint32_t keyLength) {
    return std::make_unique<H>(key, keyLength);
}

const SelectableAlgorithm kSelectable[SelectableAlgorithmCount] = {
    {Make<Md5Hasher>, MakeHmac<HmacMd5Hasher>},              // 0 MD5
    {Make<Md4Hasher>, MakeHmac<HmacMd4Hasher>},              // 1 MD4
    {Make<Sha1Hasher>, MakeHmac<HmacSha1Hasher>},            // 2 SHA-1
    {Make<Sha256Hasher>, MakeHmac<HmacSha256Hasher>},        // 3 SHA-256
    {Make<Sha384Hasher>, MakeHmac<HmacSha384Hasher>},        // 4 SHA-384
    {Make<Sha512Hasher>, MakeHmac<HmacSha512Hasher>},        // 5 SHA-512
    {Make<Ripemd160Hasher>, MakeHmac<HmacRipemd160Hasher>},  // 6 RIPEMD-160
    {Make<PanamaHasher>, MakeHmac<HmacPanamaHasher>},        // 7 PANAMA
    {Make<TigerHasher>, MakeHmac<HmacTigerHasher>},          // 8 Tiger
    {Make<Md2Hasher>, nullptr},                              // 9 MD2
    {Make<Adler32Hasher>, nullptr},                          // 10 Adler-32
    {Make<Crc32Hasher>, nullptr},                            // 11 CRC-32
    {Make<EdonkeyHasher>, nullptr},                          // 12 eDonkey/eMule
};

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
    std::uint32_t length = 0;
};

Bytes ToBytes(const char* text, bool hex) {
    const auto count = std::uint32_t(std::strlen(text));
    Bytes bytes;
    bytes.length = hex ? count / 2 : count;
    bytes.data.reset(new std::uint8_t[bytes.length]);
    if (hex) {
        HexDecode(bytes.data.get(), text, count);
    } else {
        std::memcpy(bytes.data.get(), text, count);
    }
    return bytes;
}

bool IsEvenHexString(const char* text) {
    return IsEvenHex(text, std::uint32_t(std::strlen(text)));
}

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
            if (selection[i] != 0) slots[i] = kSelectable[i].makePlain();
        }
    } else {
        const Bytes keyBytes = ToBytes(key, keyFormat == KeyHex);
        for (int i = 0; i < SelectableAlgorithmCount; ++i) {
            if (selection[i] != 0 && kSelectable[i].makeHmac != nullptr) {
                slots[i] = kSelectable[i].makeHmac(keyBytes.data.get(), keyBytes.length);
            }
        }
    }

    int status;
    if (dataFormat == DataFile) {
        status = DigestFile(slots, data);
    } else {
        const Bytes bytes = ToBytes(data, dataFormat == DataHex);
        status = DigestBuffer(slots, bytes.data.get(), bytes.length);
    }
    if (status != StatusSuccess) return status;

    // Build all 13 entries first, so a failure part-way appends nothing.
    std::vector<std::string> entries(SelectableAlgorithmCount);
    for (int i = 0; i < SelectableAlgorithmCount; ++i) {
        Hasher* hasher = slots[i].get();
        if (hasher == nullptr) continue;
        char text[2 * 64 + 1];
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
