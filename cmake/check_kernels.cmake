# Run by the digest library's build (cmake -P): fails when a file of digest/
# compiles for instruction-set extensions without being declared a kernel, or
# when a source file of digest/ is in no family's list.
#   ROOT     the digest/ folder
#   SOURCES  the declared portable sources, family/file.cpp, comma-separated
#   KERNELS  the declared kernels, the same way
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" sources "${SOURCES}")
string(REPLACE "," ";" kernels "${KERNELS}")

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h)
set(problems "")
foreach(file IN LISTS files)
  if(file MATCHES "\\.cpp$" AND NOT file IN_LIST sources AND NOT file IN_LIST kernels)
    string(APPEND problems "\n  ${file}: in no family's list (SOURCES or KERNELS in digest/CMakeLists.txt)")
  endif()
  if(file STREQUAL "core/kernel_target.h")
    continue()
  endif()
  # A target named any other way than through QUANDREL_TARGET would escape
  # the kernels' flags; a declared kernel names its targets the same way.
  file(STRINGS ${ROOT}/${file} raw REGEX "__attribute__ *\\(\\( *target|target_clones|#[ \t]*pragma[ \t]+(GCC|clang)[ \t]+(target|attribute)")
  if(raw)
    string(APPEND problems "\n  ${file}: names a target without QUANDREL_TARGET (core/kernel_target.h)")
  endif()
  if(file MATCHES "\\.cpp$" AND NOT file IN_LIST kernels)
    file(STRINGS ${ROOT}/${file} uses REGEX "QUANDREL_TARGET|kernel_target\\.h")
    if(uses)
      string(APPEND problems "\n  ${file}: compiles for instruction-set extensions but is not declared under KERNELS")
    endif()
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "digest/: kernels must be declared as kernels:${problems}")
endif()
