// The one way a kernel names the instruction-set extensions a function is
// compiled for. Only the files digest/CMakeLists.txt declares under KERNELS
// may use it: they alone get the flags a kernel needs (on MinGW, unaligned
// vector spills), and this header stops every other file at compile time.
#ifndef QUANDREL_DIGEST_KERNEL_TARGET_H
#define QUANDREL_DIGEST_KERNEL_TARGET_H

#ifndef QUANDREL_DIGEST_KERNEL_UNIT
#error \
    "This file compiles for instruction-set extensions: declare it under KERNELS in digest/CMakeLists.txt"
#endif

#define QUANDREL_TARGET(features) __attribute__((target(features)))

#endif
