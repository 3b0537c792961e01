# Fails when a message of the sources has no finished translation in TS, or
# when TS holds a message the sources no longer have. TS is left as it is: a
# copy is brought up to date with lupdate and read. Run with
#   cmake -DLUPDATE=<lupdate> -DTS=<file.ts> -DSOURCES=<list file> -DWORK=<folder> -P CheckTranslations.cmake
foreach(var LUPDATE TS SOURCES WORK)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is required")
  endif()
endforeach()

get_filename_component(name "${TS}" NAME)
file(MAKE_DIRECTORY "${WORK}")
set(copy "${WORK}/${name}")
file(COPY_FILE "${TS}" "${copy}")
execute_process(COMMAND "${LUPDATE}" -locations none "@${SOURCES}" -ts "${copy}"
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${said}")
endif()
if(NOT said MATCHES "Found [1-9][0-9]* source text")
  message(FATAL_ERROR "lupdate found no message in the sources:\n${said}")
endif()

file(READ "${copy}" ts)
# A ";" (the end of every XML entity) would split CMake's lists.
string(REPLACE ";" "&semi" ts "${ts}")
# lupdate writes each message as <source>...</source> then its <translation>.
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation[^>]*>[^<]*</translation>"
  messages "${ts}")
set(faults "")
foreach(m IN LISTS messages)
  string(REGEX REPLACE "^<source>([^<]*)</source>.*$" "\\1" source "${m}")
  string(REPLACE "&semi" ";" source "${source}")
  string(REPLACE "&quot;" "\"" source "${source}")
  string(REPLACE "&apos;" "'" source "${source}")
  string(REPLACE "&lt;" "<" source "${source}")
  string(REPLACE "&gt;" ">" source "${source}")
  string(REPLACE "&amp;" "&" source "${source}")
  if(m MATCHES "type=\"unfinished\"")
    string(APPEND faults "\n  untranslated: ${source}")
  elseif(m MATCHES "type=\"(vanished|obsolete)\"")
    string(APPEND faults "\n  no longer in the sources: ${source}")
  elseif(m MATCHES "<translation>[ \t\r\n]*</translation>")
    string(APPEND faults "\n  empty translation: ${source}")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${TS} is not up to date with the sources "
    "(cmake --build build --target update_translations, then translate):${faults}")
endif()
list(LENGTH messages count)
message(STATUS "${name}: ${count} messages, all translated")
