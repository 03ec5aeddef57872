// The console program's only contact with the digest library's rows: running
// digests (plain or HMAC) over any row, and what a row offers. Everything else
// in the program goes through this file.
#ifndef QUANDREL_CLI_HASHERS_H
#define QUANDREL_CLI_HASHERS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "digest/digest.h"

namespace cli {

class RunningDigest {
public:
    virtual ~RunningDigest() = default;
    virtual void Update(const std::uint8_t* data, std::size_t length) = 0;
    // Lower-case hex of the digest; the object then starts a new message.
    virtual std::string HexDigest() = 0;
};

std::unique_ptr<RunningDigest> MakeDigest(digest::AlgorithmId row);
// Null when the row refuses HMAC (see OffersHmac).
std::unique_ptr<RunningDigest> MakeHmacDigest(digest::AlgorithmId row, const std::uint8_t* key,
                                              std::size_t keyLength);

std::uint32_t DigestSize(digest::AlgorithmId row);
bool OffersHmac(digest::AlgorithmId row);
// False for a row this build of the library carries without computing it.
bool IsComputed(digest::AlgorithmId row);

}  // namespace cli

#endif
