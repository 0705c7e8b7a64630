# Installs the build into a staging folder and checks the installed layout: the program
# and its windows module and decoder with the shipped folders beside them, the link in bin that leads
# to it, and the desktop entry and icons where the menus look.
set(stage ${BUILD_DIR}/install-layout-test)
file(REMOVE_RECURSE ${stage})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /opt/brevlin-test
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed: ${result}")
endif()
set(root ${stage}/opt/brevlin-test)
foreach(path lib/brevlin/brevlin lib/brevlin/libbrevlin-windows.so lib/brevlin/brevlin-decode lib/brevlin/lang lib/brevlin/help lib/brevlin/icons/brevlin.svg
             share/applications/brevlin.desktop share/icons/hicolor/scalable/apps/brevlin.svg
             share/icons/hicolor/256x256/apps/brevlin.png share/icons/hicolor/48x48/apps/brevlin.png)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endforeach()
file(READ_SYMLINK ${root}/bin/brevlin link)
if(NOT link STREQUAL "../lib/brevlin/brevlin")
  message(FATAL_ERROR "bin/brevlin links to '${link}'")
endif()
file(REAL_PATH ${root}/bin/brevlin resolved)
file(REAL_PATH ${root}/lib/brevlin/brevlin program)
if(NOT resolved STREQUAL program)
  message(FATAL_ERROR "bin/brevlin leads to ${resolved}")
endif()
file(STRINGS ${root}/share/applications/brevlin.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"/opt/brevlin-test/bin/brevlin\" %F")
  message(FATAL_ERROR "desktop entry: ${exec}")
endif()
file(REMOVE_RECURSE ${stage})
