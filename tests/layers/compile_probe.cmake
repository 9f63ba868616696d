# Compiles a probe that includes HEADER with VIEW as the only include folder.
# EXPECT=REFUSED: the compiler must fail because the header cannot be found;
# EXPECT=ACCEPTED: it must succeed.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/probe.cpp "#include \"${HEADER}\"\n")
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${VIEW} ${WORK}/probe.cpp
                RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "REFUSED")
  if(status EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiled in ${VIEW}, but the layer may not use it")
  endif()
  string(FIND "${errors}" "${HEADER}" named)
  string(FIND "${errors}" "No such file" missing)
  if(named EQUAL -1 OR missing EQUAL -1)
    message(FATAL_ERROR "the probe failed for another reason than a missing ${HEADER}:\n${errors}")
  endif()
else()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} did not compile in ${VIEW}:\n${errors}")
  endif()
endif()
