# Values written into the desktop entry at install time, as freedesktop.org's desktop entry
# format has desktops read them: a string's backslashes and control characters escaped, and the
# program in Exec quoted in whole where its path holds a character the Exec key reserves (a
# space among them).

# desktop_entry_string(<out> <text>): <text> as the value of a string key.
function(desktop_entry_string out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# desktop_entry_exec(<out> <program>): the Exec value that runs <program> with no arguments.
function(desktop_entry_exec out program)
    set(word "${program}")
    if(word MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
        foreach(reserved "\\" "\"" "`" "$")
            string(REPLACE "${reserved}" "\\${reserved}" word "${word}")
        endforeach()
        set(word "\"${word}\"")
    endif()
    string(REPLACE "%" "%%" word "${word}")
    desktop_entry_string(value "${word}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
