# Read by CTest when it starts: one entry for each case of a Qt Test program, as the program
# itself lists them: <program>.<function>:<row> running `<program> "<function>:<row>"` for each
# row of a data-driven function, <program>.<function> running `<program> <function>` for the
# others. Expects program, name, cmake, environment, labels and timeout to be set.
#
# In the entries' names the spaces and semicolons of a row's name are underscores: CTest keeps
# what each entry took, for running the longest first next time, in a file that a space in a
# name breaks.
#
# Where the program cannot list them (not built, or it fails), the one entry runs the whole
# program, so that CTest reports what went wrong as it would for any other test.
set(cases "")
if(EXISTS "${program}")
    execute_process(
        COMMAND "${cmake}" -E env "${environment}" "${program}" -datatags
        OUTPUT_VARIABLE listed
        ERROR_QUIET
        RESULT_VARIABLE status)
    # One line a case: the test class, the function and, for a row, its tag. Rows of the
    # program's global data would come in pairs of tags; the whole program runs then.
    if(status EQUAL 0 AND NOT listed MATCHES "__global__")
        # A semicolon of a tag would split the list of lines: a control character stands for it
        # until the entry is made.
        string(ASCII 31 semicolon)
        string(REGEX REPLACE "\n$" "" listed "${listed}")
        string(REPLACE ";" "${semicolon}" listed "${listed}")
        string(REPLACE "\n" ";" lines "${listed}")
        foreach(line IN LISTS lines)
            if(line MATCHES "^[^ ]+ ([^ ]+) (.+)$")
                list(APPEND cases "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
            elseif(line MATCHES "^[^ ]+ ([^ ]+)$")
                list(APPEND cases "${CMAKE_MATCH_1}")
            endif()
        endforeach()
    endif()
endif()

if(NOT cases)
    add_test("${name}" "${program}")
    set_tests_properties("${name}" PROPERTIES
        ENVIRONMENT "${environment}" LABELS "${labels}" TIMEOUT "${timeout}")
    return()
endif()
foreach(case IN LISTS cases)
    string(REGEX REPLACE "[ ${semicolon}]" "_" entry "${name}.${case}")
    string(REPLACE "${semicolon}" ";" case "${case}")
    add_test("${entry}" "${program}" "${case}")
    set_tests_properties("${entry}" PROPERTIES
        ENVIRONMENT "${environment}" LABELS "${labels}" TIMEOUT "${timeout}")
endforeach()
