# cmake -DPROGRAM=<path> -DNAME=<name> -DVERSION=<version> -DMODE=version|help
#       -DARGUMENTS=<arg>|<arg>... -P ExpectProgramInfo.cmake
#
# Starts the program with the arguments and checks that it answered at once:
# exit status 0, nothing on the standard error, and on the standard output
# exactly "<name> <version>" (MODE version) or a usage text that names the
# program and lists --help and --version (MODE help). A window program that
# opened its window instead runs into the time limit.

string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND "${PROGRAM}" ${arguments}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)

set(problems "")
if(NOT status STREQUAL "0")
  string(APPEND problems "exit status: ${status}\n")
endif()
if(NOT err STREQUAL "")
  string(APPEND problems "standard error:\n${err}\n")
endif()
if(MODE STREQUAL "version")
  if(NOT out STREQUAL "${NAME} ${VERSION}\n")
    string(APPEND problems "expected \"${NAME} ${VERSION}\" and a line break, got:\n${out}\n")
  endif()
else()
  string(FIND "${out}" "usage: ${NAME} " usage)
  string(FIND "${out}" "--help" help)
  string(FIND "${out}" "--version" version)
  if(NOT usage EQUAL 0 OR help LESS 0 OR version LESS 0)
    string(APPEND problems "expected a usage text of ${NAME} that lists --help and --version, got:\n${out}\n")
  endif()
endif()
if(problems)
  string(REPLACE "|" " " shown "${ARGUMENTS}")
  message(FATAL_ERROR "${NAME} ${shown}:\n${problems}")
endif()
