# Instrumentation of whole builds, chosen by two options of the top level:
#   QUANDREL_SANITIZE        AddressSanitizer and UndefinedBehaviorSanitizer
#                            on everything (the sanitizer build of the tests);
#   QUANDREL_BUILD_FUZZERS   the same plus libFuzzer's coverage hooks, for the
#                            fuzz targets of tests/fuzz (clang only).
# Any undefined behaviour stops the program, so a test or a fuzz run cannot
# pass over a report.
set(QUANDREL_SANITIZER_FLAGS
  -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

if(QUANDREL_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(${QUANDREL_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=address,undefined)
elseif(QUANDREL_SANITIZE)
  add_compile_options(${QUANDREL_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# What the instrumented tests run with: stack traces for undefined behaviour,
# and AddressSanitizer's checks that are off by default (use of a returned
# function's stack, the order of static initialisers).
set(QUANDREL_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
  "UBSAN_OPTIONS=print_stacktrace=1")
