# Read by cpack for each package it makes: the setup has a name of its own,
# Quandrel-<version>-win64-setup.exe beside the zip.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_QUANDREL_SETUP_NAME}")
endif()
