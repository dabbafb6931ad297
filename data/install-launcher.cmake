# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time, when the final prefix is known (cmake --install --prefix, or /usr in
# the Debian package): the desktop entry names the launcher by its full path, and the
# launcher names the program.
cmake_path(ABSOLUTE_PATH POSTWAIN_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
    OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH POSTWAIN_LIBEXECDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
    OUTPUT_VARIABLE libexecdir)
set(POSTWAIN_PROGRAM "${bindir}/postwain")
set(POSTWAIN_LAUNCHER "${libexecdir}/postwain/postwain-launch")
configure_file("${POSTWAIN_DATA_DIR}/postwain-launch.in" "${POSTWAIN_STAGE_DIR}/postwain-launch"
    @ONLY)
configure_file("${POSTWAIN_DATA_DIR}/postwain.desktop.in"
    "${POSTWAIN_STAGE_DIR}/postwain.desktop" @ONLY)
