#include "calculator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

#include "calculation_observer.h"
#include "calculation_request.h"
#include "digest_stream.h"
#include "file_reader.h"
#include "hasher.h"
#include "hex_decode.h"
#include "parallel_pass.h"
#include "pieces.h"
#include "selectable.h"

namespace engine {

namespace {

constexpr std::uint32_t kLargestDigest = [] {
    std::uint32_t largest = 0;
    for (const digest::AlgorithmDescription* a : digest::ComputedAlgorithms) {
        largest = std::max(largest, a->digestSize);
    }
    return largest;
}();

// The bytes a text or hex string stands for, in one heap buffer.
struct Bytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t length = 0;
};

// Hex text must have passed CheckHex; it decodes in pieces of an even number
// of digits, since the decoder counts in 32 bits.
Bytes ToBytes(std::string_view text, bool hex) {
    Bytes bytes;
    bytes.length = hex ? text.size() / 2 : text.size();
    bytes.data.reset(new std::uint8_t[bytes.length]);
    if (hex) {
        std::size_t done = 0;
        FeedInPieces(bytes.data.get(), bytes.length, [&](std::uint8_t* out, std::uint32_t n) {
            HexDecode(out, text.data() + 2 * done, 2 * n);
            done += n;
        });
    } else {
        std::memcpy(bytes.data.get(), text.data(), text.size());
    }
    return bytes;
}

bool IsEvenHexString(std::string_view text) { return CheckHex(text.data(), text.size()).ok(); }

// One hasher per selected row: plain without a key, otherwise keyed for the
// rows that offer HMAC. The other algorithm, when there is one, follows the
// same rule in the slot after them.
void MakeHashers(HasherSlots& slots, const Bytes* key,
                 const unsigned char selection[SelectableAlgorithmCount],
                 const digest::AlgorithmDescription* other) {
    for (int i = 0; i < SelectableAlgorithmCount; ++i) {
        if (selection[i] == 0) continue;
        const SelectableAlgorithm& algorithm = SelectableAlgorithms[i];
        if (key == nullptr) {
            slots[i] = MakeHasher(*algorithm.algorithm);
        } else if (algorithm.offersHmac()) {
            slots[i] = MakeHmacHasher(*algorithm.algorithm, key->data.get(), key->length);
        }
    }
    if (other == nullptr) return;
    if (key == nullptr) {
        slots[HasherSlots::kOtherSlot] = MakeHasher(*other);
    } else if (other->offersHmac) {
        slots[HasherSlots::kOtherSlot] = MakeHmacHasher(*other, key->data.get(), key->length);
    }
}

// Appends the 13 entries, empty for the rows without a hasher, and one more
// for the other algorithm when the request has one.
void AppendDigests(const HasherSlots& slots, bool withOther, std::vector<std::string>& results) {
    // Build all entries first, so a failure part-way appends nothing.
    const int count = withOther ? HasherSlots::kCount : SelectableAlgorithmCount;
    std::vector<std::string> entries(count);
    for (int i = 0; i < count; ++i) {
        Hasher* hasher = slots[i];
        if (hasher == nullptr) continue;
        char text[2 * kLargestDigest + 1];
        hasher->HexDigest(text);
        text[2 * hasher->DigestSize()] = '\0';
        entries[i] = text;
    }
    results.reserve(results.size() + entries.size());  // the only step that may throw
    results.insert(results.end(), std::make_move_iterator(entries.begin()),
                   std::make_move_iterator(entries.end()));
}

// Every hasher takes every chunk in order; with several hashers they run on
// all cores at once. A file that ends on a chunk boundary ends with an Update
// of 0 bytes. The observer, when there is one, hears of every chunk on the
// calling thread and is the only way the pass learns that it should stop,
// besides a read broken off from another thread.
int DigestOpenFile(const HasherSlots& slots, FileReader& file, CalculationObserver* observer) {
    std::vector<Hasher*> hashers;
    for (int i = 0; i < HasherSlots::kCount; ++i) {
        if (Hasher* hasher = slots[i]) hashers.push_back(hasher);
    }
    StreamProgress progress;
    if (observer != nullptr) {
        progress = [observer](std::uint64_t done, std::uint64_t total) {
            return observer->OnProgress(done, total);
        };
    }
    return DigestStream(file, hashers, progress);
}

// Text and hex data: in the largest pieces the library takes without an
// observer; in pieces of the file pass's chunk size with one, so that a long
// text can be watched and stopped.
int DigestBytes(Calculator& calculator, const HasherSlots& slots, const Bytes& bytes,
                CalculationObserver* observer) {
    if (observer == nullptr) {
        FeedInPieces(bytes.data.get(), bytes.length,
                     [&](const std::uint8_t* piece, std::uint32_t n) {
                         calculator.DigestBuffer(slots, piece, n);
                     });
        return StatusSuccess;
    }
    std::size_t done = 0;
    do {
        const auto piece =
            std::uint32_t(std::min<std::size_t>(kPassChunkSize, bytes.length - done));
        calculator.DigestBuffer(slots, bytes.data.get() + done, piece);
        done += piece;
        if (!observer->OnProgress(done, bytes.length)) return StatusCancelled;
    } while (done < bytes.length);
    return StatusSuccess;
}

// An HMAC key as the request gives it: text bytes or hex digits.
struct KeyInput {
    KeyFormat format = KeyText;
    std::string_view text;
};

// What both forms of Run do once the request is in hand; `open` opens the
// file of the File format, in the path's own encoding.
template <class Open>
int Calculate(Calculator& calculator, DataFormat dataFormat, std::string_view data,
              const KeyInput* key, const unsigned char selection[SelectableAlgorithmCount],
              const digest::AlgorithmDescription* other, const Open& open,
              CalculationObserver* observer, std::vector<std::string>& results) {
    // The main dialog never passes broken hex; other callers get a refusal
    // instead of a read or write past the decoded buffer.
    if ((dataFormat == DataHex && !IsEvenHexString(data)) ||
        (key != nullptr && key->format == KeyHex && !IsEvenHexString(key->text))) {
        return StatusInvalidHex;
    }

    HasherSlots slots;
    if (key == nullptr) {
        MakeHashers(slots, nullptr, selection, other);
    } else {
        const Bytes keyBytes = ToBytes(key->text, key->format == KeyHex);
        MakeHashers(slots, &keyBytes, selection, other);
    }

    int status;
    if (dataFormat == DataFile) {
        FileReader file;
        status = open(file);
        if (status == StatusSuccess) status = DigestOpenFile(slots, file, observer);
    } else {
        const Bytes bytes = ToBytes(data, dataFormat == DataHex);
        status = DigestBytes(calculator, slots, bytes, observer);
    }
    if (status != StatusSuccess) return status;
    AppendDigests(slots, other != nullptr, results);
    return StatusSuccess;
}

}  // namespace

int Calculator::Run(int dataFormat, const char* data, int hmac, int keyFormat, const char* key,
                    const unsigned char selection[SelectableAlgorithmCount],
                    std::vector<std::string>& results) {
    const KeyInput keyInput{KeyFormat(keyFormat), key != nullptr ? key : ""};
    return Calculate(*this, DataFormat(dataFormat), data, hmac != 0 ? &keyInput : nullptr,
                     selection, nullptr, [data](FileReader& file) { return file.Open(data); },
                     nullptr, results);
}

int Calculator::Run(const CalculationRequest& request, std::vector<std::string>& results,
                    CalculationObserver* observer) {
    const std::string& data = request.data;
    KeyInput keyInput;
    if (request.hmacKey) keyInput = {request.hmacKey->format, request.hmacKey->text};
    return Calculate(*this, request.dataFormat, data, request.hmacKey ? &keyInput : nullptr,
                     request.selection.data(), request.other,
                     [&data](FileReader& file) { return file.OpenUtf8(data.c_str()); }, observer,
                     results);
}

int Calculator::DigestBuffer(const HasherSlots& slots, const void* data, std::uint32_t length) {
    for (int i = 0; i < HasherSlots::kCount; ++i) {
        if (Hasher* hasher = slots[i]) hasher->Update(data, length);
    }
    return StatusSuccess;
}

// Every hasher takes every chunk in order; with several hashers they run on
// all cores at once. A file that ends on a chunk boundary ends with an Update
// of 0 bytes.
int Calculator::DigestFile(const HasherSlots& slots, const char* path) {
    FileReader file;
    const int status = file.Open(path);
    if (status != StatusSuccess) return status;
    return DigestOpenFile(slots, file, nullptr);
}

bool HmacKeyBytes(const HmacKey& key, std::string* bytes) {
    if (key.format != KeyHex) {
        *bytes = key.text;
        return true;
    }
    if (!IsEvenHexString(key.text)) return false;
    const Bytes decoded = ToBytes(key.text, true);
    bytes->assign(reinterpret_cast<const char*>(decoded.data.get()), decoded.length);
    return true;
}

}  // namespace engine
