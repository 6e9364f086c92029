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
# The program's icon, drawn once as SVG and as pictures of the usual sizes; the user's copy
# of a start goes to the same places below ~/.local/share/icons.
set(LUM_ICON_FOLDER ${CMAKE_SOURCE_DIR}/src/resources/icons)
install(FILES ${LUM_ICON_FOLDER}/lum.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${LUM_ICON_FOLDER}/lum-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME lum.png)
endforeach()

# make uninstall: removes what make install put down, by its install manifest.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
        -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
    VERBATIM)
