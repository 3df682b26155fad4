# Run by the installation, when the prefix is known (cmake --install --prefix, or the package's):
# the desktop entry starts the game by its name where the prefix's games/ folder is on the users'
# path, which Debian's is for /usr and /usr/local, and by the path it is installed at anywhere
# else. Expects desktop_entry (the source), desktop_entry_installed (what is installed) and
# games_folder (under the prefix).
file(READ "${desktop_entry}" entry)
# Replaced, not rewritten: an installation as root may have left it, in a build folder of the user.
file(REMOVE "${desktop_entry_installed}")
if(NOT CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
  string(REPLACE "\nExec=molventarik\n" "\nExec=\"${CMAKE_INSTALL_PREFIX}/${games_folder}/molventarik\"\n"
                 entry "${entry}")
endif()
file(WRITE "${desktop_entry_installed}" "${entry}")
