// Windows error codes in the words the POSIX build prints, so that messages
// read alike on both.
#ifndef QUANDREL_ENGINE_SYSTEM_ERRORS_WIN32_H
#define QUANDREL_ENGINE_SYSTEM_ERRORS_WIN32_H

#include <string>

namespace engine {

std::string SystemErrorReason(unsigned long code);

}  // namespace engine

#endif
