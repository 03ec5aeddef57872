# The product's name, maker and version as the code, the resources, the help
# file and the package use them, all derived from project() and QUANDREL_MAKER
# in the top-level CMakeLists.txt. The version there is major.minor.build.

# "%0<width>d": `value` with leading zeros up to `width` digits.
function(quandrel_zero_pad out value width)
  string(LENGTH "${value}" length)
  while(length LESS width)
    string(PREPEND value "0")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

math(EXPR QUANDREL_VERSION_MAJOR "${PROJECT_VERSION_MAJOR}")
math(EXPR QUANDREL_VERSION_MINOR "${PROJECT_VERSION_MINOR}")
math(EXPR QUANDREL_BUILD_NUMBER "${PROJECT_VERSION_PATCH}")
quandrel_zero_pad(minor_digits ${QUANDREL_VERSION_MINOR} 2)
quandrel_zero_pad(build_digits ${QUANDREL_BUILD_NUMBER} 5)
# As the About box and the settings key write them: 2.02 and 2.02.00337.
set(QUANDREL_VERSION_TEXT "${QUANDREL_VERSION_MAJOR}.${minor_digits}")
set(QUANDREL_FULL_VERSION_TEXT "${QUANDREL_VERSION_TEXT}.${build_digits}")
set(QUANDREL_COPYRIGHT "Copyright (C) ${QUANDREL_MAKER}. All rights reserved.")

set(QUANDREL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product.h.in ${QUANDREL_GENERATED_DIR}/product.h @ONLY)
add_library(product_info INTERFACE)
target_include_directories(product_info INTERFACE ${QUANDREL_GENERATED_DIR})

# Gives a Windows executable its version resource, which Explorer's
# Properties, installers and update checkers read: the product's facts and
# the executable's own description and file name.
function(quandrel_add_version_info target description)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(QUANDREL_INTERNAL_NAME "${name}")
  set(QUANDREL_ORIGINAL_FILENAME "${name}${CMAKE_EXECUTABLE_SUFFIX}")
  set(QUANDREL_FILE_DESCRIPTION "${description}")
  set(rc ${QUANDREL_GENERATED_DIR}/${target}_version.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version_info.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${QUANDREL_GENERATED_DIR})
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS ${QUANDREL_GENERATED_DIR}/product.h)
endfunction()
