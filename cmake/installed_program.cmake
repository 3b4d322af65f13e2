# cmake -DBUILD=tree -DPROGRAM=/usr/bin/orbitra -DEXPECTED=metadata.json -DWORK=folder
#       -P installed_program.cmake
#
# The install a package recipe runs, `DESTDIR=... cmake --install tree`: it puts the program, and
# nothing else, at PROGRAM below DESTDIR, and the installed program answers the host's metadata
# handshake with the bytes of EXPECTED, in an environment that holds only PATH, HOME and an empty
# host configuration folder.
set(root ${WORK}/root)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false ${root}/*)
if(NOT installed STREQUAL "${root}${PROGRAM}")
  message(FATAL_ERROR "installed:\n${installed}\nwanted only ${root}${PROGRAM}")
endif()
execute_process(COMMAND env -i PATH=/usr/bin:/bin HOME=${WORK}/home
                        VORERADADOZO_CONFIG_HOME=${WORK}/home ${root}${PROGRAM} SendMetadata
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out STREQUAL expected)
  message(FATAL_ERROR "the installed program's handshake (exit ${rc}):\n${out}\n${err}")
endif()
