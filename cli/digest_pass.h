// The one place that reads an input and feeds every hasher: large inputs go
// through the engine's pass over all cores, small ones through a plain loop.
#ifndef QUANDREL_CLI_DIGEST_PASS_H
#define QUANDREL_CLI_DIGEST_PASS_H

#include <memory>
#include <string>
#include <vector>

#include "engine/hasher.h"
#include "platform.h"
#include "progress.h"

namespace cli {

using DigestSet = std::vector<std::unique_ptr<engine::Hasher>>;

// Opens a named file, or standard input for "-".
bool OpenInput(const std::string& name, InputFile* input, FileError* error);

// Reads the input to its end; every hasher gets every byte in order. After
// a failed read the hashers hold part of a message: make new ones.
bool DigestInput(InputFile& input, std::string_view name, const DigestSet& digests,
                 Progress& progress, FileError* error);

}  // namespace cli

#endif
