# The install step. The program reads its shipped files (lang/, help/, icons/, pick
# lists) and runs its decoder beside its executable, so executable, decoder and shipped
# files go together into
# <libdir>/brevlin, and <bindir>/brevlin is a relative symbolic link to it. The desktop
# entry and the icons go where the desktop's menus look for them.
set(BREVLIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/brevlin)

install(TARGETS brevlin RUNTIME DESTINATION ${BREVLIN_INSTALL_DIR})
install(TARGETS brevlin_windows LIBRARY DESTINATION ${BREVLIN_INSTALL_DIR})
install(TARGETS brevlin_decode RUNTIME DESTINATION ${BREVLIN_INSTALL_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/lang ${PROJECT_SOURCE_DIR}/data/help
                  ${PROJECT_SOURCE_DIR}/data/icons
        DESTINATION ${BREVLIN_INSTALL_DIR}
        PATTERN ".keep" EXCLUDE)
foreach(pick_list genres.txt lcat.txt)
  if(EXISTS ${PROJECT_SOURCE_DIR}/data/${pick_list})
    install(FILES ${PROJECT_SOURCE_DIR}/data/${pick_list} DESTINATION ${BREVLIN_INSTALL_DIR})
  endif()
endforeach()

# The link in bin and the menu entry name the install prefix, which "cmake --install
# --prefix" can still change: they are made when the install runs.
file(RELATIVE_PATH BREVLIN_LINK_TARGET /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${BREVLIN_INSTALL_DIR}/brevlin)
install(CODE "
  set(BREVLIN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(BREVLIN_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(BREVLIN_LINK_TARGET \"${BREVLIN_LINK_TARGET}\")
  set(BREVLIN_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/data/brevlin.desktop.in\")
  set(BREVLIN_STAGING \"${PROJECT_BINARY_DIR}/brevlin.desktop\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallLinks.cmake\")
")
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/brevlin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/brevlin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/brevlin-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME brevlin.png)
