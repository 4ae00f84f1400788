# Pictures, sprite sheets, bitmap fonts, digit sheets, particles and sounds, built from the text
# sources under assets/art, assets/fonts, assets/particles and assets/sound into ${PELNOR_ASSET_DIR}.
#
# Pictures: assets/art/pictures/NAME.svg becomes the asset NAME (NAME keeps its folder and its
#   extension, so "level/ball.png.svg" is "level/ball.png" and "abg1.jpg.svg" is a real JPEG).
# Sheets: every assets/art/sheets/SHEET/NAME.svg is a frame NAME of the sheet SHEET.plist/.png.
# Families: rows of assets/art/families/*.txt expand a template into more of both (see README there).
# Everything runs offline with rsvg-convert, sox, lame and our artkit.

find_program(PELNOR_RSVG rsvg-convert REQUIRED)
find_program(PELNOR_SOX sox REQUIRED)
find_program(PELNOR_LAME lame REQUIRED)

set(ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(ART_GEN ${CMAKE_BINARY_DIR}/art-gen)
set(ART_OUTPUTS "")

# Lead bytes of the UTF-8 CJK ideographs (U+4E00..U+9FFF): an SVG holding one carries Chinese text,
# and the Traditional edition draws it again from a converted copy (traditional.cmake).
string(ASCII 228 ART_CJK_FIRST)
string(ASCII 233 ART_CJK_LAST)
function(art_note_text svg entry)
  file(READ ${svg} text)
  if(text MATCHES "[${ART_CJK_FIRST}-${ART_CJK_LAST}]")
    set_property(GLOBAL APPEND PROPERTY ART_TEXT_SVGS "${entry}")
  endif()
endfunction()

# One SVG to its asset: PNG straight from rsvg-convert; JPEG through artkit. ROOT (default the
# asset tree) is where the asset goes, and OUT the list variable that collects it (ART_OUTPUTS).
function(art_picture svg asset)
  cmake_parse_arguments(ARG "" "ROOT;OUT" "" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${PELNOR_ASSET_DIR})
    art_note_text(${svg} "picture|${svg}|${asset}")
  endif()
  if(NOT ARG_OUT)
    set(ARG_OUT ART_OUTPUTS)
  endif()
  set(out ${ARG_ROOT}/${asset})
  get_filename_component(outdir ${out} DIRECTORY)
  if(asset MATCHES "\\.jpg$")
    file(RELATIVE_PATH rel ${PELNOR_ASSET_DIR} ${out})
    set(tmp ${ART_GEN}/png/${rel}.png)
    get_filename_component(tmpdir ${tmp} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${tmpdir} ${outdir}
      COMMAND ${PELNOR_RSVG} -o ${tmp} ${svg}
      COMMAND artkit jpeg --in ${tmp} --out ${out} --quality 90
      DEPENDS ${svg} artkit COMMENT "picture ${rel}" VERBATIM)
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND ${PELNOR_RSVG} -o ${out} ${svg}
      DEPENDS ${svg} COMMENT "picture ${asset}" VERBATIM)
  endif()
  set(${ARG_OUT} ${${ARG_OUT}} ${out} PARENT_SCOPE)
endfunction()

# One SVG to a frame picture of a sheet; the sheet is packed once all its frames are known.
function(art_frame svg sheet frame)
  set(out ${ART_GEN}/frames/${sheet}/${frame})
  get_filename_component(outdir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${PELNOR_RSVG} -o ${out} ${svg}
    DEPENDS ${svg} COMMENT "frame ${sheet}:${frame}" VERBATIM)
  art_note_text(${svg} "frame|${svg}|${sheet}|${frame}")
  string(MAKE_C_IDENTIFIER ${sheet} id)
  set_property(GLOBAL APPEND PROPERTY ART_SHEET_${id} "${frame}=${out}")
  set_property(GLOBAL APPEND PROPERTY ART_SHEET_FILES_${id} ${out})
  get_property(sheets GLOBAL PROPERTY ART_SHEET_NAMES)
  if(NOT sheet IN_LIST sheets)
    set_property(GLOBAL APPEND PROPERTY ART_SHEET_NAMES ${sheet})
  endif()
endfunction()

# A row "template dest name k=v ..." of a family table. dest is "." for a picture or
# "sheet:SHEET" for a frame. Values use "~" for a space; "frag:NAME" pastes the fragment file
# families/fragments/NAME.svg. Defaults and derived values come from the template's header lines
#   <!-- defaults: K=V ... -->   <!-- derive: K=@A@+@B@ ... -->   <!-- presets: use=NAME,... -->
function(art_family_row row table)
  string(REGEX REPLACE "[ \t]+" ";" parts "${row}")
  list(LENGTH parts n)
  if(n LESS 3)
    message(FATAL_ERROR "${table}: row needs template, dest and name: ${row}")
  endif()
  list(GET parts 0 tpl)
  list(GET parts 1 dest)
  list(GET parts 2 name)
  list(SUBLIST parts 3 -1 pairs)
  set(tplFile ${ART_DIR}/families/${tpl}.svg.in)
  if(NOT EXISTS ${tplFile})
    message(FATAL_ERROR "${table}: no template ${tpl}")
  endif()
  file(READ ${tplFile} tplText)
  set(all "")
  if(tplText MATCHES "<!-- defaults: ([^>]*) -->")
    string(REGEX REPLACE "[ \t\n]+" ";" d "${CMAKE_MATCH_1}")
    list(APPEND all ${d})
  endif()
  # Presets first, then the row's own pairs override them.
  foreach(p ${pairs})
    if(p MATCHES "^use=(.*)$")
      string(REPLACE "," ";" uses "${CMAKE_MATCH_1}")
      foreach(u ${uses})
        get_property(pv GLOBAL PROPERTY ART_PRESET_${u})
        if(NOT pv)
          message(FATAL_ERROR "${table}: unknown preset ${u} in row ${name}")
        endif()
        list(APPEND all ${pv})
      endforeach()
    endif()
  endforeach()
  foreach(p ${pairs})
    if(NOT p MATCHES "^use=")
      list(APPEND all ${p})
    endif()
  endforeach()
  foreach(p ${all})
    if(NOT p MATCHES "^([A-Za-z0-9_]+)=(.*)$")
      message(FATAL_ERROR "${table}: bad pair '${p}' in row ${name}")
    endif()
    set(k ${CMAKE_MATCH_1})
    set(v "${CMAKE_MATCH_2}")
    string(REPLACE "~" " " v "${v}")
    if(v MATCHES "^frag:(.*)$")
      set(fragFile ${ART_DIR}/families/fragments/${CMAKE_MATCH_1}.svg)
      file(READ ${fragFile} v)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fragFile})
    endif()
    set(${k} "${v}")
  endforeach()
  if(tplText MATCHES "<!-- derive: ([^>]*) -->")
    string(REGEX REPLACE "[ \t\n]+" ";" d "${CMAKE_MATCH_1}")
    foreach(p ${d})
      string(REGEX MATCH "^([A-Za-z0-9_]+)=(.*)$" _ "${p}")
      set(k ${CMAKE_MATCH_1})
      string(CONFIGURE "${CMAKE_MATCH_2}" e @ONLY)
      math(EXPR ${k} "${e}")
    endforeach()
  endif()
  set(svg ${ART_GEN}/svg/${dest}/${name}.svg)
  string(REPLACE ":" "_" svg "${svg}")
  configure_file(${tplFile} ${svg} @ONLY)
  if(dest STREQUAL ".")
    art_picture(${svg} ${name})
  elseif(dest MATCHES "^sheet:(.*)$")
    art_frame(${svg} ${CMAKE_MATCH_1} ${name})
  else()
    message(FATAL_ERROR "${table}: bad dest ${dest} in row ${name}")
  endif()
  set(ART_OUTPUTS ${ART_OUTPUTS} PARENT_SCOPE)
endfunction()

# The non-empty lines of a recipe file, without comment lines (and, with TRAILING_COMMENTS,
# without " # ..." at a line's end); editing the file re-configures.
function(art_recipe_lines file out)
  cmake_parse_arguments(ARG "TRAILING_COMMENTS" "" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(kept "")
  foreach(l ${lines})
    string(REGEX REPLACE "^#.*$" "" l "${l}")
    if(ARG_TRAILING_COMMENTS)
      string(REGEX REPLACE "[ \t]#.*$" "" l "${l}")
    endif()
    string(STRIP "${l}" l)
    if(l)
      list(APPEND kept "${l}")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# --- presets, then family rows -------------------------------------------------------------------
file(GLOB ART_PRESET_FILES CONFIGURE_DEPENDS ${ART_DIR}/families/*.presets)
foreach(f ${ART_PRESET_FILES})
  art_recipe_lines(${f} lines TRAILING_COMMENTS)
  foreach(l ${lines})
    string(REGEX REPLACE "[ \t]+" ";" parts "${l}")
    list(GET parts 0 pname)
    list(SUBLIST parts 1 -1 pv)
    set_property(GLOBAL PROPERTY ART_PRESET_${pname} "${pv}")
  endforeach()
endforeach()

file(GLOB ART_TABLES CONFIGURE_DEPENDS ${ART_DIR}/families/*.txt)
file(GLOB ART_TEMPLATES CONFIGURE_DEPENDS ${ART_DIR}/families/*.svg.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ART_TEMPLATES})
foreach(t ${ART_TABLES})
  art_recipe_lines(${t} lines TRAILING_COMMENTS)
  foreach(l ${lines})
    art_family_row("${l}" ${t})
  endforeach()
endforeach()

# --- hand-drawn pictures and frames --------------------------------------------------------------
file(GLOB_RECURSE ART_PICTURES CONFIGURE_DEPENDS RELATIVE ${ART_DIR}/pictures ${ART_DIR}/pictures/*.svg)
foreach(rel ${ART_PICTURES})
  string(REGEX REPLACE "\\.svg$" "" asset ${rel})
  art_picture(${ART_DIR}/pictures/${rel} ${asset})
endforeach()

file(GLOB_RECURSE ART_FRAME_SVGS CONFIGURE_DEPENDS RELATIVE ${ART_DIR}/sheets ${ART_DIR}/sheets/*.svg)
foreach(rel ${ART_FRAME_SVGS})
  get_filename_component(sheet ${rel} DIRECTORY)
  get_filename_component(frame ${rel} NAME)
  string(REGEX REPLACE "\\.svg$" "" frame ${frame})
  art_frame(${ART_DIR}/sheets/${rel} ${sheet} ${frame})
endforeach()

# --- sheets --------------------------------------------------------------------------------------
get_property(ART_SHEET_LIST GLOBAL PROPERTY ART_SHEET_NAMES)
foreach(sheet ${ART_SHEET_LIST})
  string(MAKE_C_IDENTIFIER ${sheet} id)
  get_property(args GLOBAL PROPERTY ART_SHEET_${id})
  get_property(files GLOBAL PROPERTY ART_SHEET_FILES_${id})
  get_filename_component(texName ${sheet} NAME)
  set(plist ${PELNOR_ASSET_DIR}/${sheet}.plist)
  set(png ${PELNOR_ASSET_DIR}/${sheet}.png)
  add_custom_command(OUTPUT ${plist} ${png}
    COMMAND artkit pack --plist ${plist} --png ${png} --texture ${texName}.png --width 2048 ${args}
    DEPENDS ${files} artkit COMMENT "sheet ${sheet}" VERBATIM)
  list(APPEND ART_OUTPUTS ${plist} ${png})
endforeach()

# --- bitmap fonts and digit sheets (recipes in assets/fonts/glyphs.txt) --------------------------
# A row: KIND OUTPUT artkit-options...; KIND is fnt (OUTPUT is the .fnt, its page sits beside it
# with the same stem) or digits.
set(ART_GLYPHS ${CMAKE_CURRENT_SOURCE_DIR}/fonts/glyphs.txt)
if(EXISTS ${ART_GLYPHS})
  art_recipe_lines(${ART_GLYPHS} lines)
  foreach(l ${lines})
    separate_arguments(parts UNIX_COMMAND "${l}")
    list(GET parts 0 kind)
    list(GET parts 1 asset)
    list(SUBLIST parts 2 -1 opts)
    set(out ${PELNOR_ASSET_DIR}/${asset})
    if(kind STREQUAL "fnt")
      string(REGEX REPLACE "\\.fnt$" ".png" page ${out})
      add_custom_command(OUTPUT ${out} ${page}
        COMMAND artkit fnt ${opts} --out ${out} --page ${page}
        DEPENDS artkit ${ART_GLYPHS} COMMENT "bitmap font ${asset}" VERBATIM)
      list(APPEND ART_OUTPUTS ${out} ${page})
    else()
      add_custom_command(OUTPUT ${out}
        COMMAND artkit digits ${opts} --out ${out}
        DEPENDS artkit ${ART_GLYPHS} COMMENT "digit sheet ${asset}" VERBATIM)
      list(APPEND ART_OUTPUTS ${out})
    endif()
  endforeach()
endif()

# --- particles -----------------------------------------------------------------------------------
file(GLOB ART_PARTICLES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/particles/*.plist)
foreach(p ${ART_PARTICLES})
  get_filename_component(n ${p} NAME)
  add_custom_command(OUTPUT ${PELNOR_ASSET_DIR}/${n}
    COMMAND ${CMAKE_COMMAND} -E copy ${p} ${PELNOR_ASSET_DIR}/${n}
    DEPENDS ${p} COMMENT "particle ${n}" VERBATIM)
  list(APPEND ART_OUTPUTS ${PELNOR_ASSET_DIR}/${n})
endforeach()

# --- sounds --------------------------------------------------------------------------------------
# assets/sound/effects.txt: "NAME.mp3 sox-arguments", where OUT stands for the WAV being made.
# assets/sound/*.tune: music, synthesized by artkit.
set(ART_EFFECTS ${CMAKE_CURRENT_SOURCE_DIR}/sound/effects.txt)
if(EXISTS ${ART_EFFECTS})
  art_recipe_lines(${ART_EFFECTS} lines)
  foreach(l ${lines})
    separate_arguments(parts UNIX_COMMAND "${l}")
    list(GET parts 0 asset)
    list(SUBLIST parts 1 -1 args)
    set(wav ${ART_GEN}/wav/${asset}.wav)
    list(TRANSFORM args REPLACE "^OUT$" "${wav}")
    add_custom_command(OUTPUT ${PELNOR_ASSET_DIR}/${asset}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ART_GEN}/wav
      COMMAND ${PELNOR_SOX} -V1 -n -r 44100 ${args}
      COMMAND ${PELNOR_LAME} --quiet -m m -b 112 ${wav} ${PELNOR_ASSET_DIR}/${asset}
      DEPENDS ${ART_EFFECTS} COMMENT "sound ${asset}" VERBATIM)
    list(APPEND ART_OUTPUTS ${PELNOR_ASSET_DIR}/${asset})
  endforeach()
endif()

file(GLOB ART_TUNES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sound/*.tune)
foreach(t ${ART_TUNES})
  get_filename_component(stem ${t} NAME_WE)
  set(wav ${ART_GEN}/wav/${stem}.wav)
  set(out ${PELNOR_ASSET_DIR}/${stem}.mp3)
  add_custom_command(OUTPUT ${out}
    COMMAND artkit tune --in ${t} --out ${wav}
    COMMAND ${PELNOR_LAME} --quiet -m m -b 128 ${wav} ${out}
    DEPENDS ${t} artkit COMMENT "music ${stem}.mp3" VERBATIM)
  list(APPEND ART_OUTPUTS ${out})
endforeach()

# --- the window's icon: the package's icon, drawn at a size window managers take as it is -------
set(ART_ICON ${PELNOR_ASSET_DIR}/window_icon.png)
add_custom_command(OUTPUT ${ART_ICON}
  COMMAND ${PELNOR_RSVG} -w 128 -h 128 -o ${ART_ICON} ${CMAKE_CURRENT_SOURCE_DIR}/desktop/pelnor-icon.svg
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/desktop/pelnor-icon.svg COMMENT "window icon" VERBATIM)
list(APPEND ART_OUTPUTS ${ART_ICON})

add_custom_target(assets_art ALL DEPENDS ${ART_OUTPUTS})
