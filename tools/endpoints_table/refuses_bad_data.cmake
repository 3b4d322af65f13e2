# cmake -DTOOL=endpoints_table -DDATA=bad.json -DOUT=out.cc -DEXPECTED=text -P refuses_bad_data.cmake
#
# The generator as the build runs it: bad data fails with the fault on standard error and leaves
# no unit behind.
file(REMOVE ${OUT})
execute_process(COMMAND ${TOOL} ${DATA} ${OUT} RESULT_VARIABLE rc ERROR_VARIABLE err
                OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the generator accepted ${DATA}")
endif()
if(NOT err STREQUAL "${EXPECTED}\n")
  message(FATAL_ERROR "unexpected error text:\n${err}\nwanted:\n${EXPECTED}")
endif()
if(EXISTS ${OUT} OR EXISTS ${OUT}.tmp)
  message(FATAL_ERROR "the generator left ${OUT} behind")
endif()
