// One line on standard error, redrawn in place, for work that takes a while:
// the file, how far, how fast and how long still. Drawn only on a terminal
// and only once a file has taken more than a second.
#ifndef QUANDREL_CLI_PROGRESS_H
#define QUANDREL_CLI_PROGRESS_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

// The columns a terminal gives UTF-8 text: East Asian wide characters take
// two, combining marks none, anything else one (a stray byte too).
std::size_t TextColumns(std::string_view text);

class Progress {
public:
    explicit Progress(bool enabled) : enabled_(enabled) {}

    // `size` is -1 when it cannot be known (a pipe).
    void Start(std::string_view name, std::int64_t size);
    // `done` bytes so far.
    void Reached(std::int64_t done);
    // Clears the line, if one was drawn, before anything else is written.
    void Finish();

    // The line for `done` of `size` bytes after `seconds`, fitted to a
    // terminal `columns` wide (0: not fitted): at most columns - 1 columns,
    // so that the cursor never wraps; the name is shortened first, then the
    // figures from the last. Exposed for tests.
    static std::string Line(std::string_view name, std::int64_t done, std::int64_t size,
                            double seconds, std::size_t columns = 0);

private:
    using Clock = std::chrono::steady_clock;

    void Draw(Clock::time_point now);

    bool enabled_;
    std::string name_;
    std::int64_t size_ = -1;
    std::int64_t done_ = 0;
    Clock::time_point start_;
    Clock::time_point lastDrawn_;
    std::size_t drawnWidth_ = 0;  // in columns
};

}  // namespace cli

#endif
