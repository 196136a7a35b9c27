# check_exports: run after a stand-in DLL is linked (cmake -P): its export table must hold
# exactly the names that binding_table.h lists for that DLL, undecorated, in both targets.
#   -D OBJDUMP=... -D DLL_FILE=... -D DLL_NAME=mouser.dll -D TABLE=.../binding_table.h
execute_process(COMMAND ${OBJDUMP} -p ${DLL_FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "check_exports: ${OBJDUMP} cannot read ${DLL_FILE}")
endif()

# Names in the export table: the lines "[   n] Name" after "[Ordinal/Name Pointer] Table".
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
if(at EQUAL -1)
  message(FATAL_ERROR "check_exports: ${DLL_FILE} exports nothing")
endif()
string(SUBSTRING "${dump}" ${at} -1 dump)
string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" lines "${dump}")
set(exported "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n\t\\[ *[0-9]+\\] " "" name "${line}")
  list(APPEND exported "${name}")
endforeach()

# Names the table gives this DLL: rows {"<dll>", "<name>", "<alias>", ...}.
file(READ ${TABLE} table)
string(REGEX MATCHALL "\\{\"${DLL_NAME}\", \"[A-Za-z0-9_]+\"" rows "${table}")
set(expected "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^.*\", \"" "" name "${row}")
  string(REPLACE "\"" "" name "${name}")
  list(APPEND expected "${name}")
endforeach()
list(REMOVE_DUPLICATES expected)
list(SORT expected)
list(SORT exported)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "check_exports: ${DLL_FILE} exports\n  ${exported}\nbut the binding table lists\n  ${expected}")
endif()
