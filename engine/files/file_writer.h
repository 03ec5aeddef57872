// Whole files written in one go, over the platform's own calls; one unit per
// platform. Paths are UTF-8.
#ifndef QUANDREL_ENGINE_FILE_WRITER_H
#define QUANDREL_ENGINE_FILE_WRITER_H

#include <string>
#include <string_view>

namespace engine {

// Writes `content` as the whole file at `path`, replacing one that is there;
// false with the reason in the system's words when it cannot. A write that
// fails midway removes what it wrote.
bool WriteWholeFile(const std::string& path, std::string_view content, std::string* reason);

}  // namespace engine

#endif
