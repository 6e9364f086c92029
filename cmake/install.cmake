# make install: the program in bin/, its plug-in folder lib/lum/, its data folder share/lum/,
# the desktop entry and the icon.
include(GNUInstallDirs)

install(TARGETS lum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The plug-in folder is lib/lum/ whatever the platform's library folder: the program looks
# for it beside its bin/.
install(DIRECTORY DESTINATION lib/lum)
install(TARGETS csketch plancfg LIBRARY DESTINATION lib/lum)
# The data files (the tips of the day, LUM.TIP) are read from the source tree's data/ when
# the program runs from the build.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lum)

# The entry is made by the program's own writer, for the installed program.
add_executable(lum_desktop_entry src/platform/desktop_entry_main.cpp)
target_link_libraries(lum_desktop_entry PRIVATE lum_core)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/lum.desktop
    COMMAND lum_desktop_entry ${CMAKE_INSTALL_FULL_BINDIR}/lum ${CMAKE_BINARY_DIR}/lum.desktop
    DEPENDS lum_desktop_entry VERBATIM)
add_custom_target(lum_desktop_file ALL DEPENDS ${CMAKE_BINARY_DIR}/lum.desktop)
install(FILES ${CMAKE_BINARY_DIR}/lum.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/src/resources/lum.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
