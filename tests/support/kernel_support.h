// The algorithms with more than one block function, and a scope in which an
// algorithm runs one of them, for the tests that compare every block function
// this processor can run with the portable one and with the oracles.
#ifndef QUANDREL_TESTS_KERNEL_SUPPORT_H
#define QUANDREL_TESTS_KERNEL_SUPPORT_H

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "digest/digest.h"

namespace kernels {

inline std::vector<const digest::AlgorithmDescription*> WithFastKernels() {
    std::vector<const digest::AlgorithmDescription*> found;
    for (const digest::AlgorithmDescription* a : digest::ComputedAlgorithms) {
        if (a->kernels != nullptr && a->kernels()->Count() > 1) found.push_back(a);
    }
    return found;
}

// The indexes of the implementations this processor runs, the portable one last.
inline std::vector<std::size_t> Usable(digest::KernelChoice* choice) {
    std::vector<std::size_t> usable;
    for (std::size_t i = 0; i < choice->Count(); ++i) {
        if (choice->Usable(i)) usable.push_back(i);
    }
    return usable;
}

// The algorithm runs implementation `index` until the end of the scope.
class UsingKernel {
public:
    UsingKernel(digest::KernelChoice* choice, std::size_t index) : choice_(choice) {
        choice_->Use(index);
    }
    ~UsingKernel() { choice_->UseBest(); }
    UsingKernel(const UsingKernel&) = delete;
    UsingKernel& operator=(const UsingKernel&) = delete;

private:
    digest::KernelChoice* choice_;
};

inline std::string Describe(const digest::AlgorithmDescription& a, std::size_t index) {
    return std::string(a.name) + " with " + a.kernels()->Name(index);
}

// "SHA-256" as a test name: "SHA256".
inline std::string TestName(
    const ::testing::TestParamInfo<const digest::AlgorithmDescription*>& info) {
    std::string name;
    for (const char* c = info.param->name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

}  // namespace kernels

#endif
