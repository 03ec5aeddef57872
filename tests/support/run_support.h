// Helpers for tests of Calculator::Run.
#ifndef QUANDREL_TESTS_RUN_SUPPORT_H
#define QUANDREL_TESTS_RUN_SUPPORT_H

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/calculation/calculator.h"

namespace runsupport {

using Selection = std::array<unsigned char, engine::SelectableAlgorithmCount>;
using Results = std::vector<std::string>;

// Every slot set to 1 asks Run for every selectable algorithm; Request uses this as its default
// selection.
inline Selection AllSelected() {
    Selection s;
    s.fill(1);
    return s;
}

// The array starts all zero, then each listed index is set to 1. Indexes must lie below
// SelectableAlgorithmCount, since std::array indexing is unchecked; a repeated index just sets the
// same slot again.
inline Selection Only(std::initializer_list<int> indexes) {
    Selection s{};
    for (int i : indexes) s[i] = 1;
    return s;
}

struct Request {
    Request(int dataFormat, std::string data, int hmac = 0, int keyFormat = engine::KeyText,
            std::string key = "")
        : dataFormat(dataFormat), data(std::move(data)), hmac(hmac), keyFormat(keyFormat),
          key(std::move(key)) {}

    int dataFormat;
    std::string data;
    int hmac;
    int keyFormat;
    std::string key;
    // Defaults to every algorithm; a test narrows it with Only before running.
    Selection selection = AllSelected();
};

// Runs the request on a fresh calculator; expects the status and returns
// what was appended.
inline Results RunExpecting(int status, const Request& r) {
    // A new calculator on each call, so nothing carries over from an earlier run.
    engine::Calculator calculator;
    Results results;
    EXPECT_EQ(calculator.Run(r.dataFormat, r.data.c_str(), r.hmac, r.keyFormat, r.key.c_str(),
                             r.selection.data(), results),
              status)
        << "data \"" << r.data.substr(0, 40) << '"';
    // The results come back even when the status check failed, so the caller can still inspect
    // them.
    return results;
}

inline Results RunOk(const Request& r) { return RunExpecting(engine::StatusSuccess, r); }

}  // namespace runsupport

#endif
