# The libraries of an Emscripten build, under the names the desktop build finds them by, from the
# tree tools/web/build-libs.sh made (PELNOR_WEB_LIBS, build-web/libs by default).
set(PELNOR_WEB_LIBS ${PROJECT_SOURCE_DIR}/build-web/libs CACHE PATH "Libraries built by tools/web/build-libs.sh")
if(NOT EXISTS ${PELNOR_WEB_LIBS}/.done)
  message(FATAL_ERROR "no web libraries in ${PELNOR_WEB_LIBS}: run tools/web/build-libs.sh build-web")
endif()
set(_web_inc ${PELNOR_WEB_LIBS}/include)
set(_web_lib ${PELNOR_WEB_LIBS}/lib)

# C++ exceptions are caught as on the desktop (the option parser throws, and so may a library call
# on bad input); Emscripten would otherwise end the program at the first throw.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
add_link_options(-fexceptions)

function(pelnor_web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "" "LIBS;INCLUDES;DEPS")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(l ${L_LIBS})
    list(APPEND files ${_web_lib}/lib${l}.a)
  endforeach()
  target_link_libraries(${target} INTERFACE ${files} ${L_DEPS})
  target_include_directories(${target} SYSTEM INTERFACE ${_web_inc} ${L_INCLUDES})
endfunction()

pelnor_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES ${_web_inc}/SDL2)
pelnor_web_library(pelnor_web_freetype LIBS harfbuzz freetype png z INCLUDES ${_web_inc}/freetype2)
pelnor_web_library(PkgConfig::SDL2X LIBS SDL2_image SDL2_ttf SDL2_mixer jpeg webp
                   DEPS SDL2::SDL2 pelnor_web_freetype)
# The browser has no fontconfig: the hosts name their font files (eng::setFontFiles).
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
target_compile_definitions(PkgConfig::FONTCONFIG INTERFACE PELNOR_NO_FONTCONFIG=1)
pelnor_web_library(SQLite::SQLite3 LIBS sqlite3)
pelnor_web_library(pugixml::pugixml LIBS pugixml)
pelnor_web_library(CLI11::CLI11)
pelnor_web_library(PNG::PNG LIBS png z)
# FindPNG, where the engine asks for it, then finds these.
set(PNG_LIBRARY ${_web_lib}/libpng.a CACHE FILEPATH "")
set(PNG_PNG_INCLUDE_DIR ${_web_inc} CACHE PATH "")
set(ZLIB_LIBRARY ${_web_lib}/libz.a CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR ${_web_inc} CACHE PATH "")
# No worker threads: a page would need cross-origin isolation for them, which a plain static
# server does not give. The engine then decodes and writes on the main thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
pelnor_web_library(GTest::gtest LIBS gtest)
pelnor_web_library(GTest::gtest_main LIBS gtest_main DEPS GTest::gtest)
pelnor_web_library(GTest::gmock LIBS gmock DEPS GTest::gtest)
