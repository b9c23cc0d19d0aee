# Run by "cmake --install": installs the data set of a program folder when it is complete.
# Without one the program is installed alone (and its launcher says so at start-up); the
# Debian package refuses to be built without it (CheckStaging.cmake).
# In: SKYLOOM_DATA_SOURCE (a program folder), SKYLOOM_DATA_DESTINATION (under the prefix).
set(required app_data/slmrev.ini app_data/slmdata.mdb app_data/vmadata.mdb
             app_data/allaprt.mdb app_map/coast.mdb)
set(missing)
foreach(file IN LISTS required)
  if(NOT EXISTS "${SKYLOOM_DATA_SOURCE}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()

if(missing)
  list(JOIN missing ", " missing)
  message(WARNING "No complete data set in ${SKYLOOM_DATA_SOURCE} (missing ${missing}); "
                  "installing the program without it. Build it first with "
                  "tools/datatool/build-data.sh program, or point SKYLOOM_DATA_SOURCE at "
                  "another program folder.")
  return()
endif()

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${SKYLOOM_DATA_DESTINATION}"
     TYPE DIRECTORY
     FILES "${SKYLOOM_DATA_SOURCE}/app_data" "${SKYLOOM_DATA_SOURCE}/app_map"
     FILES_MATCHING PATTERN "*.mdb" PATTERN "slmrev.ini")
