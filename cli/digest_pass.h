// The one loop that reads an input and feeds every running digest.
#ifndef QUANDREL_CLI_DIGEST_PASS_H
#define QUANDREL_CLI_DIGEST_PASS_H

#include <memory>
#include <string>
#include <vector>

#include "hashers.h"
#include "platform.h"
#include "progress.h"

namespace cli {

using DigestSet = std::vector<std::unique_ptr<RunningDigest>>;

// Opens a named file, or standard input for "-".
bool OpenInput(const std::string& name, InputFile* input, FileError* error);

// Reads the input to its end; each chunk goes to every digest in turn. After
// a failed read the digests hold part of a message: make new ones.
bool DigestInput(InputFile& input, std::string_view name, const DigestSet& digests,
                 Progress& progress, FileError* error);

}  // namespace cli

#endif
