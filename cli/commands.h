// The program's commands over parsed options; each returns the exit status
// (0 success, 1 a file could not be read or a check failed, 2 a usage error).
#ifndef QUANDREL_CLI_COMMANDS_H
#define QUANDREL_CLI_COMMANDS_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculation/file_reader.h"
#include "engine/calculation/hasher.h"
#include "options.h"
#include "progress.h"

namespace cli {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int RunCli(const std::vector<std::string>& arguments);

int RunDigest(const Options& options);
int RunCheck(const Options& options);

using DigestSet = std::vector<std::unique_ptr<engine::Hasher>>;

// The digests the options ask for, plain or HMAC, one per algorithm.
DigestSet MakeDigests(const std::vector<const digest::AlgorithmDescription*>& algorithms,
                      const Options& options);

// Opens a named file, or standard input for "-"; the engine's status.
int OpenInput(const std::string& name, engine::FileReader& input);
// Reads the input to its end through the engine's pass, with the progress
// line; every digest gets every byte in order. After a failure (the reason
// is input.Error()) the digests hold part of a message: make new ones.
bool DigestInput(engine::FileReader& input, std::string_view name, const DigestSet& digests,
                 Progress& progress);

}  // namespace cli

#endif
