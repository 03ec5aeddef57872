// One calculation as a record: what to digest, the HMAC key if any, and the
// algorithms to compute.
#ifndef QUANDREL_ENGINE_CALCULATION_REQUEST_H
#define QUANDREL_ENGINE_CALCULATION_REQUEST_H

#include <array>
#include <optional>
#include <string>

#include "calculation_types.h"
#include "digest/core/description.h"

namespace engine {

struct HmacKey {
    KeyFormat format = KeyText;
    std::string text;  // the key's bytes, or hex digits for KeyHex
};

// The key's bytes: the text as it is, or the hex digits decoded; false for
// hex that is not an even number of hex digits.
bool HmacKeyBytes(const HmacKey& key, std::string* bytes);

struct CalculationRequest {
    DataFormat dataFormat = DataText;
    // DataFile: the file's path in UTF-8. DataText: the bytes to digest.
    // DataHex: hex digits that encode them.
    std::string data;
    std::optional<HmacKey> hmacKey;  // none: plain digests
    std::array<unsigned char, SelectableAlgorithmCount> selection{};
    // One more algorithm of the library, for the window's "Other" row: when
    // set, its digest follows the 13 entries of the selection (empty with a
    // key when it offers no HMAC).
    const digest::AlgorithmDescription* other = nullptr;
};

}  // namespace engine

#endif
