# Run by CPack before it packs the staged files: a package without the data set would install
# a viewer that can only report missing files.
set(revision "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/\
${CPACK_SKYLOOM_INSTALLED_PROGRAM_DIR}/app_data/slmrev.ini")
if(NOT EXISTS "${revision}")
  message(FATAL_ERROR "The package would have no data set. Build it first with "
                      "tools/datatool/build-data.sh program (tools/package.sh does both).")
endif()
