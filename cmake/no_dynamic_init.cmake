# cmake -DNM=nm -P no_dynamic_init.cmake archive...
#
# Fails when an archive holds a dynamic initialiser (a `_GLOBAL__sub_I_` symbol): a global object
# with a constructor, or a header such as <iostream> that brings one.
set(failed "")
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 4 ${last})
  set(archive "${CMAKE_ARGV${i}}")
  execute_process(COMMAND ${NM} -A ${archive} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${archive}")
  endif()
  string(REGEX MATCHALL "[^\n]*_GLOBAL__sub_I_[^\n]*" found "${symbols}")
  list(APPEND failed ${found})
endforeach()
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "dynamic initialisation in the object-storage libraries:\n${text}")
endif()
