# The install step, in the usual places under any prefix: the program in <bindir>, its
# windows module and decoder in lib/brevlin, its shipped files (languages, help, icons,
# pick lists) in <datadir>/brevlin; the program finds both folders relative to its own
# (ProgramPaths). The menu entry, the icons, the AppStream file and the manual page go
# where the desktop and man look for them.
install(TARGETS brevlin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS brevlin_windows LIBRARY DESTINATION ${BREVLIN_INSTALL_LIBDIR})
install(TARGETS brevlin_decode RUNTIME DESTINATION ${BREVLIN_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/lang ${PROJECT_SOURCE_DIR}/data/help
                  ${PROJECT_SOURCE_DIR}/data/icons
        DESTINATION ${BREVLIN_INSTALL_SHAREDIR}
        PATTERN ".keep" EXCLUDE)
foreach(pick_list genres.txt lcat.txt)
  if(EXISTS ${PROJECT_SOURCE_DIR}/data/${pick_list})
    install(FILES ${PROJECT_SOURCE_DIR}/data/${pick_list} DESTINATION ${BREVLIN_INSTALL_SHAREDIR})
  endif()
endforeach()

# The menu entry names the program by its full path (the desktop session's PATH may lack
# the bin folder), and "cmake --install --prefix" can still change the prefix: it is
# written when the install runs.
install(CODE "
  set(BREVLIN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(BREVLIN_MIME_TYPES \"${BREVLIN_MIME_TYPES}\")
  set(BREVLIN_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/data/brevlin.desktop.in\")
  set(BREVLIN_STAGING \"${PROJECT_BINARY_DIR}/${BREVLIN_APP_ID}.desktop\")
  set(BREVLIN_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")
")

install(FILES ${PROJECT_SOURCE_DIR}/data/icons/brevlin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  set(icon ${PROJECT_SOURCE_DIR}/data/icons/brevlin-${size}.png)
  if(size EQUAL 256)
    set(icon ${PROJECT_SOURCE_DIR}/data/icons/brevlin.png)
  endif()
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME brevlin.png)
endforeach()

install(FILES ${BREVLIN_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BREVLIN_MAN_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${BREVLIN_CHANGELOG_GZ}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevlin)
