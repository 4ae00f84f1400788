# What an installed game needs beside its executable and asset tree: the menu entry, the AppStream
# metadata, hicolor icons rendered from desktop/pelnor-icon.svg, the manual page, credits and
# licence texts, the Debian copyright and changelog. `cmake --install` and the package use these.
set(DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
set(DESKTOP_GEN ${CMAKE_BINARY_DIR}/desktop)
set(DESKTOP_ID org.pelnor.Pelnor)
find_program(PELNOR_GZIP gzip REQUIRED)

set(DESKTOP_OUTPUTS "")
set(PELNOR_ICON_SIZES 16 22 24 32 48 64 128 256 512)
foreach(size ${PELNOR_ICON_SIZES})
  set(png ${DESKTOP_GEN}/icons/${size}x${size}/pelnor.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DESKTOP_GEN}/icons/${size}x${size}
    COMMAND ${PELNOR_RSVG} -w ${size} -h ${size} -o ${png} ${DESKTOP_DIR}/pelnor-icon.svg
    DEPENDS ${DESKTOP_DIR}/pelnor-icon.svg COMMENT "icon ${size}x${size}" VERBATIM)
  list(APPEND DESKTOP_OUTPUTS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Compressed the way Debian expects (-n: no name or time stamp, so the bytes repeat).
function(desktop_gzip src out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DESKTOP_GEN}
    COMMAND ${PELNOR_GZIP} -9nc ${src} > ${out}
    DEPENDS ${src} COMMENT "compressing ${src}")
endfunction()
desktop_gzip(${DESKTOP_DIR}/pelnor.6 ${DESKTOP_GEN}/pelnor.6.gz)
desktop_gzip(${DESKTOP_DIR}/changelog ${DESKTOP_GEN}/changelog.gz)
list(APPEND DESKTOP_OUTPUTS ${DESKTOP_GEN}/pelnor.6.gz ${DESKTOP_GEN}/changelog.gz)

# The Debian copyright file carries the full licence texts, indented as its format wants.
function(desktop_licence_paragraph file out)
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(text "")
  foreach(l IN LISTS lines)
    if(l STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${l}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(LICENCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/licences)
file(GLOB LICENCE_TEXTS CONFIGURE_DEPENDS ${LICENCE_DIR}/*.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LICENCE_TEXTS})
desktop_licence_paragraph(${LICENCE_DIR}/CC-BY-SA-4.0.txt CC_BY_SA_4_0)
desktop_licence_paragraph(${LICENCE_DIR}/CC-BY-4.0.txt CC_BY_4_0)
# The Expat text without the collection's own copyright line, which its Files paragraph names.
file(READ ${LICENCE_DIR}/MIT-chinese-poetry.txt expat)
string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" expat "${expat}")
file(WRITE ${DESKTOP_GEN}/expat.txt "${expat}")
desktop_licence_paragraph(${DESKTOP_GEN}/expat.txt EXPAT)
configure_file(${DESKTOP_DIR}/copyright.in ${DESKTOP_GEN}/copyright @ONLY)

add_custom_target(desktop_files ALL DEPENDS ${DESKTOP_OUTPUTS})

# The asset tree without CMake's own files of this folder (it is also the folder's binary dir).
install(DIRECTORY ${PELNOR_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pelnor
        PATTERN CMakeFiles EXCLUDE PATTERN cmake_install.cmake EXCLUDE)
install(FILES ${DESKTOP_DIR}/${DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKTOP_DIR}/${DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DESKTOP_GEN}/pelnor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/CREDITS.md ${CMAKE_CURRENT_SOURCE_DIR}/LICENSES.md
              ${LICENCE_DIR}/CC-BY-SA-4.0.txt ${LICENCE_DIR}/CC-BY-4.0.txt
              ${LICENCE_DIR}/MIT-chinese-poetry.txt ${DESKTOP_GEN}/copyright
              ${DESKTOP_GEN}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
