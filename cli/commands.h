// The program's commands over parsed options; each returns the exit status
// (0 success, 1 a file could not be read or a check failed, 2 a usage error).
#ifndef QUANDREL_CLI_COMMANDS_H
#define QUANDREL_CLI_COMMANDS_H

#include <string>
#include <vector>

#include "digest_pass.h"
#include "options.h"

namespace cli {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int RunCli(const std::vector<std::string>& arguments);

int RunDigest(const Options& options);
int RunCheck(const Options& options);

// The digests the options ask for, plain or HMAC, one per algorithm.
DigestSet MakeDigests(const std::vector<const digest::AlgorithmDescription*>& algorithms,
                      const Options& options);

}  // namespace cli

#endif
