#include "progress.h"

#include <cstdio>

#include "platform.h"

namespace cli {

namespace {

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr std::size_t kNameWidth = 40;

// Control characters would break the line; a long name keeps its end.
std::string ShownName(std::string_view name) {
    std::string shown;
    for (char c : name) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (shown.size() > kNameWidth) shown = "..." + shown.substr(shown.size() - (kNameWidth - 3));
    return shown;
}

std::string Duration(double seconds) {
    const long total = long(seconds + 0.5);
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    }
    return text;
}

}  // namespace

std::string Progress::Line(std::string_view name, std::int64_t done, std::int64_t size,
                           double seconds) {
    const double megabytesPerSecond = seconds > 0 ? double(done) / 1e6 / seconds : 0;
    char figures[96];
    if (size > 0) {
        const double left = done > 0 ? seconds * double(size - done) / double(done) : 0;
        std::snprintf(figures, sizeof figures, "%3d%%  %.1f MB/s  %s left",
                      int(double(done) * 100 / double(size)), megabytesPerSecond,
                      Duration(left).c_str());
    } else {
        std::snprintf(figures, sizeof figures, "%.0f MB  %.1f MB/s", double(done) / 1e6,
                      megabytesPerSecond);
    }
    return ShownName(name) + "  " + figures;
}

void Progress::Start(std::string_view name, std::int64_t size) {
    if (!enabled_) return;
    name_ = std::string(name);
    size_ = size;
    done_ = 0;
    start_ = Clock::now();
    lastDrawn_ = start_;
}

void Progress::Reached(std::int64_t done) {
    if (!enabled_) return;
    done_ = done;
    const auto now = Clock::now();
    if (now - start_ > kQuietTime && now - lastDrawn_ >= kRedrawEvery) Draw(now);
}

void Progress::Draw(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string line = Line(name_, done_, size_, seconds);
    const std::size_t width = line.size();
    if (width < drawnWidth_) line.append(drawnWidth_ - width, ' ');
    Write(Stream::Err, "\r" + line);
    Flush(Stream::Err);
    drawnWidth_ = width;
    lastDrawn_ = now;
}

void Progress::Finish() {
    if (!enabled_ || drawnWidth_ == 0) return;
    Write(Stream::Err, "\r" + std::string(drawnWidth_, ' ') + "\r");
    Flush(Stream::Err);
    drawnWidth_ = 0;
}

}  // namespace cli
