# veldaro_startup_order(<target>)
# Links the functions that a start of kavrel runs (app/kavrel/startup_functions.txt, written by
# scripts/startup-functions.sh) first and one after another in the target's code. A start then
# maps only the pages that hold them: the kernel maps a program's code in blocks around each page
# it runs, and start-up functions spread over the whole program made it map nearly all of it.
#
# The target's objects are compiled with each function in a section of its own
# (-ffunction-sections: ".text.<name>"); a linker script of one output section, inserted before
# the linker's own ".text", takes the program's entry code and static constructors first, then the
# listed functions' sections in the list's order. Names the target lacks match nothing.
set(VELDARO_STARTUP_FUNCTIONS ${CMAKE_SOURCE_DIR}/app/kavrel/startup_functions.txt)
set(VELDARO_STARTUP_SCRIPT ${CMAKE_BINARY_DIR}/startup_order.ld)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELDARO_STARTUP_FUNCTIONS})

if(EXISTS ${VELDARO_STARTUP_FUNCTIONS})
  file(STRINGS ${VELDARO_STARTUP_FUNCTIONS} names REGEX "^[A-Za-z_.$][A-Za-z0-9_.$]*$")
  string(CONCAT script "/* The functions a start runs, first: made from app/kavrel/startup_functions.txt. */\n"
                      "SECTIONS\n{\n  .text.startup_order :\n  {\n"
                      "    *crt1.o(.text .text.*)\n    *crti.o(.text .text.*)\n    *crtbegin*.o(.text .text.*)\n"
                      "    *(.text.startup .text.startup.*)\n")
  set(cold "")
  foreach(name IN LISTS names)
    string(APPEND script "    *(.text.${name})\n")
    # The function's rarely run part (exception paths and the like), after all the functions.
    string(APPEND cold "    *(.text.unlikely.${name})\n")
    # A thunk stands in the section of the function it adjusts "this" for. (Two tests, not one
    # with OR: CMake evaluates both sides, and the failed match empties the first's groups.)
    if(name MATCHES "^_ZTh(n?[0-9]+)_(.+)$")
      string(APPEND script "    *(.text._Z${CMAKE_MATCH_2})\n")
    elseif(name MATCHES "^_ZTv(n?[0-9]+_n?[0-9]+)_(.+)$")
      string(APPEND script "    *(.text._Z${CMAKE_MATCH_2})\n")
    endif()
  endforeach()
  string(APPEND script "${cold}  }\n}\nINSERT BEFORE .text;\n")
  file(CONFIGURE OUTPUT ${VELDARO_STARTUP_SCRIPT} CONTENT "${script}" @ONLY)
endif()

# The compile option for the objects whose functions the order places.
function(veldaro_function_sections)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -ffunction-sections)
  endforeach()
endfunction()

function(veldaro_startup_order target)
  veldaro_function_sections(${target})
  if(EXISTS ${VELDARO_STARTUP_SCRIPT})
    target_link_options(${target} PRIVATE "LINKER:-T,${VELDARO_STARTUP_SCRIPT}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VELDARO_STARTUP_SCRIPT})
  endif()
endfunction()
