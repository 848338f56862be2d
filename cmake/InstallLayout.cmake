# Where an installed game lives, by Debian's conventions for games, relative to
# the install prefix (/usr for the package). The game finds its assets through
# the path from its executable's folder to the asset folder, so any prefix works,
# a package unpacked into a scratch root included.
set(QUORAX_INSTALL_BINDIR games CACHE STRING "Folder of the executable, under the prefix")
set(QUORAX_INSTALL_ASSETDIR share/games/quorax CACHE STRING "Folder of the assets, under the prefix")
file(RELATIVE_PATH QUORAX_ASSETS_FROM_BINDIR
  /prefix/${QUORAX_INSTALL_BINDIR} /prefix/${QUORAX_INSTALL_ASSETDIR})

# The version (from project()) and the installed asset place reach the code
# through one generated header, quorax/BuildInfo.h.
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildInfo.h.in ${PROJECT_BINARY_DIR}/generated/quorax/BuildInfo.h @ONLY)
add_library(quorax_build_info INTERFACE)
target_include_directories(quorax_build_info INTERFACE ${PROJECT_BINARY_DIR}/generated)
