# Run by the install step with the prefix it installs to: links <bindir>/brevlin to the
# program and writes the menu entry that starts it by its full path (the desktop
# session's PATH may lack the bin folder).
set(bindir ${CMAKE_INSTALL_PREFIX}/${BREVLIN_BINDIR})
set(link $ENV{DESTDIR}${bindir}/brevlin)
file(MAKE_DIRECTORY $ENV{DESTDIR}${bindir})
file(REMOVE ${link})
message(STATUS "Installing: ${link} -> ${BREVLIN_LINK_TARGET}")
file(CREATE_LINK ${BREVLIN_LINK_TARGET} ${link} SYMBOLIC)

set(BREVLIN_DESKTOP_EXEC "\"${bindir}/brevlin\"")
configure_file(${BREVLIN_DESKTOP_TEMPLATE} ${BREVLIN_STAGING} @ONLY)
file(INSTALL ${BREVLIN_STAGING} DESTINATION ${CMAKE_INSTALL_PREFIX}/${BREVLIN_DATADIR}/applications)
