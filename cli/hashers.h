// The console program's only contact with the digest library's rows: the
// engine's hasher objects (plain or HMAC) over any row, and what a row
// offers. Everything else in the program goes through this file.
#ifndef QUANDREL_CLI_HASHERS_H
#define QUANDREL_CLI_HASHERS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "digest/digest.h"
#include "engine/hasher.h"

namespace cli {

std::unique_ptr<engine::Hasher> MakeDigest(digest::AlgorithmId row);
// Null when the row refuses HMAC (see OffersHmac).
std::unique_ptr<engine::Hasher> MakeHmacDigest(digest::AlgorithmId row, const std::uint8_t* key,
                                               std::size_t keyLength);

// Lower-case hex of the digest; the hasher then starts a new message.
std::string HexDigest(engine::Hasher& hasher);
// Any number of bytes, in the pieces the library's 32-bit lengths allow.
void Feed(engine::Hasher& hasher, const std::uint8_t* data, std::size_t length);

std::uint32_t DigestSize(digest::AlgorithmId row);
bool OffersHmac(digest::AlgorithmId row);
// False for a row this build of the library carries without computing it.
bool IsComputed(digest::AlgorithmId row);

}  // namespace cli

#endif
