# cmake -DSOURCE=dir -DWORK=folder -DGENERATOR=Ninja -DCC=cc -DCXX=c++ -P default_build_type.cmake
#
# Configures SOURCE as a packager would, once without a build type and once with each of a few
# given ones: no build type gives Release, and one given is kept as it is.
set(cases "<none>=Release" "None=None" "Debug=Debug" "RelWithDebInfo=RelWithDebInfo")
foreach(case ${cases})
  string(REPLACE "=" ";" case "${case}")
  list(GET case 0 given)
  list(GET case 1 expected)
  set(args "")
  if(NOT given STREQUAL "<none>")
    set(args "-DCMAKE_BUILD_TYPE=${given}")
  endif()
  file(REMOVE_RECURSE ${WORK})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR}
                          -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX} -DORBITRA_TESTS=OFF
                          ${args}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring with ${given} failed (${rc}):\n${out}${err}")
  endif()
  file(STRINGS ${WORK}/CMakeCache.txt type REGEX "^CMAKE_BUILD_TYPE:")
  if(NOT type MATCHES ":[A-Z]*=${expected}$")
    message(FATAL_ERROR "given ${given}: wanted ${expected}, the cache holds ${type}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
