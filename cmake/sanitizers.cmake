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
