# The Debian package, made by CPack from the install rules: `cpack --preset default` in a built
# tree writes build/pelnor_VERSION_ARCH.deb (README, "Install").
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelnor)
set(CPACK_PACKAGE_VENDOR "The pelnor authors")
set(CPACK_PACKAGE_CONTACT "The pelnor authors <pelnor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese word puzzles: idiom match, verse puzzle, crossword")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Three puzzles around the Chinese language. In the idiom match, tap the four
characters of an idiom on an 8 x 8 board to clear them and read its pinyin
and story. In the verse puzzle, swap tiles to put a classical poem back
together within the move budget. In the idiom crossword, type the pinyin
initial of every character of the idioms crossing on a 10 x 10 grid.

Levels unlock one after another; one coin balance, shared by all three
games, pays for hints.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pelnor)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps; the Chinese font is found through fontconfig at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
