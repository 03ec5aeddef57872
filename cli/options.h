// The command line of quandrel-cli, read into a plain record.
#ifndef QUANDREL_CLI_OPTIONS_H
#define QUANDREL_CLI_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/digest.h"

namespace cli {

enum class Command { Digest, Check, List, Help, Version };

struct Options {
    Command command = Command::Digest;
    // Empty: the default (or, checking, whatever the lines say).
    std::vector<const digest::AlgorithmDescription*> algorithms;
    bool tag = false;
    bool recursive = false;
    bool followLinks = false;                      // -L: -r follows every link to a folder
    std::optional<bool> binary;                    // -b (true) or -t (false), the last given
    bool zero = false;                             // -z: NUL-terminated lines
    std::optional<std::string> string;             // --string
    std::optional<std::vector<std::uint8_t>> hex;  // --hex, decoded
    std::optional<std::vector<std::uint8_t>> hmacKey;
    bool quiet = false;
    bool status = false;
    bool ignoreMissing = false;
    bool strict = false;
    bool warn = false;
    std::vector<std::string> files;
};

// The options, or the message of a usage error (without the program's name).
struct ParsedOptions {
    Options options;
    std::string error;
};
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// Comma-separated names, or "all" for every computed algorithm.
bool ParseAlgorithmList(std::string_view list,
                        std::vector<const digest::AlgorithmDescription*>* algorithms,
                        std::string* error);

// Hex digits to bytes, with spaces removed first; the error names the
// position (counted from 1 in the text as given) of the first bad digit.
bool ParseHexArgument(std::string_view text, std::vector<std::uint8_t>* bytes, std::string* error);

}  // namespace cli

#endif
