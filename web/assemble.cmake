# Puts the page together: the page's HTML with its script and the
# converter's JavaScript (the WebAssembly inlined) in place.
# cmake -DPAGE=ravo.html.lf -DSCRIPT=page.js -DPROGRAM=ravo_page.js -DOUT=ravo.html -P assemble.cmake
file(READ "${PAGE}" page)
file(READ "${SCRIPT}" script)
file(READ "${PROGRAM}" program)
foreach(part script program)
  string(FIND "${${part}}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${part} holds </script, which would end it in the page")
  endif()
endforeach()
string(REPLACE "/*ravo:script*/" "${script}" page "${page}")
string(REPLACE "/*ravo:program*/" "${program}" page "${page}")
file(WRITE "${OUT}" "${page}")
