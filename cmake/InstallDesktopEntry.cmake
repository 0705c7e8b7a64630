# Run by the install step with the prefix it installs to: writes the menu entry that
# starts the program by its full path.
set(BREVLIN_DESKTOP_EXEC "\"${CMAKE_INSTALL_PREFIX}/${BREVLIN_BINDIR}/brevlin\"")
configure_file(${BREVLIN_DESKTOP_TEMPLATE} ${BREVLIN_STAGING} @ONLY)
file(INSTALL ${BREVLIN_STAGING} DESTINATION ${CMAKE_INSTALL_PREFIX}/${BREVLIN_APPLICATIONS_DIR})
