// Explorer starts the program once per selected file. The first of those
// starts collects, for a short moment, the files the others hand over and
// opens one window for all; the others end at once. One collector per user
// and session, found by name; only this hand-over goes through it.
#ifndef QUANDREL_UI_FILE_HAND_OVER_WIN32_H
#define QUANDREL_UI_FILE_HAND_OVER_WIN32_H

#include <string>
#include <vector>

namespace ui {

struct CollectedFiles {
    // False when the file went to another process's window: nothing to open.
    bool open = true;
    std::vector<std::string> paths;  // full paths, UTF-8; this start's first
    bool compare = false;            // any of them came from the Compare verb
};

// Hands `path` (UTF-8) to a process that collects now, or collects itself:
// for CollectingMoment's time, from every start that hands one over.
CollectedFiles CollectStartedFiles(const std::string& path, bool compare);

// The name by which the collector is found: the same for every process of
// this user in this session, another for any other.
std::wstring CollectorName();

}  // namespace ui

#endif
