# Installs the build into a scratch prefix and runs the installed programs from there, as a user
# of the installed package would. Arguments: -DBUILD_DIR=... -DPREFIX=...
function(fail what)
  message(FATAL_ERROR "install check: ${what}")
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${err}")
endif()

foreach(f bin/traceforge bin/traceforge-cli bin/SPRACHE.INI share/applications/traceforge.desktop
          share/icons/hicolor/scalable/apps/traceforge.svg share/mime/packages/traceforge.xml
          share/traceforge/help/index.html share/traceforge/demo/demo.tfl)
  if(NOT EXISTS ${PREFIX}/${f})
    fail("missing after install: ${f}")
  endif()
endforeach()
file(GLOB_RECURSE macros ${PREFIX}/share/traceforge/Makros/*.tfm)
if(NOT macros)
  fail("no macro library under share/traceforge/Makros")
endif()

# The installed command-line tool reads the installed demo.
execute_process(COMMAND ${PREFIX}/bin/traceforge-cli info ${PREFIX}/share/traceforge/demo/demo.tfl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "layout file version 5")
  fail("installed traceforge-cli info: ${rc} ${out}")
endif()

# The installed editor starts on the demo and keeps its settings with the user, not beside itself.
set(ENV{XDG_CONFIG_HOME} ${PREFIX}/config)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PREFIX}/bin/traceforge --screenshot ${PREFIX}/shot.png
                        ${PREFIX}/share/traceforge/demo/demo.tfl
                RESULT_VARIABLE rc TIMEOUT 120 OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PREFIX}/shot.png)
  fail("the installed editor did not start and show the demo (${rc})")
endif()
if(NOT IS_DIRECTORY ${PREFIX}/config/traceforge)
  fail("the installed editor did not use \$XDG_CONFIG_HOME/traceforge")
endif()
file(GLOB stray ${PREFIX}/bin/*.INI ${PREFIX}/bin/*.DAT)
list(REMOVE_ITEM stray ${PREFIX}/bin/SPRACHE.INI)
if(stray)
  fail("settings written beside the installed program: ${stray}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/traceforge.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("desktop entry: ${out}")
  endif()
endif()
message(STATUS "install check: all installed files present, programs start from ${PREFIX}")
