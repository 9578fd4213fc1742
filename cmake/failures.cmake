# The failure reports of doc/failures.txt in the form of a text that shows
# them: ravo_failures(IN FORMAT PLATFORM PREFIX) sets PREFIX_ADDRESSES and
# PREFIX_MESSAGES to the table of the report's addresses and the table of
# its messages, FORMAT being man (troff for the manual page), text (plain
# lines for the Windows texts), markdown or html (rows of a table, for the
# page); PLATFORM (posix or windows) picks the lines that are for one
# platform only, and any other (web) takes none of them.
#
# As a script: cmake -DIN=doc/failures.txt -DFORMAT=markdown
# -DPLATFORM=posix -P cmake/failures.cmake prints both tables.

cmake_policy(SET CMP0054 NEW)

# The text of `variable` as HTML shows it.
macro(ravo_html_escape variable)
  string(REPLACE "&" "&amp;" ${variable} "${${variable}}")
  string(REPLACE "<" "&lt;" ${variable} "${${variable}}")
  string(REPLACE ">" "&gt;" ${variable} "${${variable}}")
  string(REPLACE "\"" "&quot;" ${variable} "${${variable}}")
endmacro()

function(ravo_failures in format platform prefix)
  file(READ "${in}" source)
  # The source is split into a list of lines, which a semicolon or a
  # bracket would upset: none may stand in it.
  if(source MATCHES "[][;]")
    message(FATAL_ERROR "${in}: no semicolon or bracket, please")
  endif()
  string(REPLACE "\n" ";" lines "${source}")
  set(addresses "")
  set(messages "")
  set(body "")  # what the message being read says
  set(message "")
  if(format STREQUAL "markdown")
    set(addresses "| Address | The report is about |\n|---|---|\n")
    set(messages "| Message | What it means, and what to do |\n|---|---|\n")
  endif()
  foreach(line IN LISTS lines ITEMS "= ")
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    if(line MATCHES "^(posix|windows): (.*)$")
      if(NOT CMAKE_MATCH_1 STREQUAL platform)
        continue()
      endif()
      set(line "${CMAKE_MATCH_2}")
    endif()
    if(line MATCHES "^@ ([^ ]+) \\| (.*)$")
      set(address "${CMAKE_MATCH_1}")
      set(about "${CMAKE_MATCH_2}")
      if(format STREQUAL "man")
        string(APPEND addresses ".TP 12\n.B ${address}\n${about}\n")
      elseif(format STREQUAL "html")
        ravo_html_escape(about)
        string(APPEND addresses "<tr><th scope=\"row\"><code>${address}</code></th><td>${about}</td></tr>\n")
      elseif(format STREQUAL "text")
        string(APPEND addresses "    ${address}   ${about}\n")
      else()
        string(APPEND addresses "| `${address}` | ${about} |\n")
      endif()
    elseif(line MATCHES "^= (.*)$")
      # The message before this one is complete.
      if(NOT message STREQUAL "")
        if(format STREQUAL "man")
          string(APPEND messages ".TP\n.B ${message}\n${body}")
        elseif(format STREQUAL "html")
          string(STRIP "${body}" body)
          ravo_html_escape(body)
          set(name "${message}")
          ravo_html_escape(name)
          string(APPEND messages
                 "<tr data-message=\"${name}\"><th scope=\"row\"><code>${name}</code></th><td>${body}</td></tr>\n")
        elseif(format STREQUAL "text")
          string(APPEND messages "${message}\n${body}")
        else()
          string(STRIP "${body}" body)
          string(APPEND messages "| `${message}` | ${body} |\n")
        endif()
      endif()
      set(message "${CMAKE_MATCH_1}")
      set(body "")
    else()
      if(format STREQUAL "man")
        string(REPLACE "\\" "\\e" line "${line}")
        string(REPLACE " -" " \\-" line "${line}")
        if(line MATCHES "^[.']")
          set(line "\\&${line}")
        endif()
        string(APPEND body "${line}\n")
      elseif(format STREQUAL "text")
        string(APPEND body "    ${line}\n")
      else()
        string(APPEND body "${line} ")
      endif()
    endif()
  endforeach()
  set(${prefix}_ADDRESSES "${addresses}" PARENT_SCOPE)
  set(${prefix}_MESSAGES "${messages}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  ravo_failures("${IN}" "${FORMAT}" "${PLATFORM}" tables)
  message("${tables_ADDRESSES}\n${tables_MESSAGES}")
endif()
