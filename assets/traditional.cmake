# The Traditional edition (繁體), built from the Simplified text sources by opencc's s2twp and the
# reviewed exceptions in content/tw-exceptions.tsv, into ${PELNOR_ASSET_DIR}/zh-Hant: the same
# asset names as the Simplified ones, for every asset that carries text. The game searches that
# folder first when the language answer is "TW"; every other asset is shared.
#
#   content-hant/   (build tree) converted twins of the text sources, and the conversion reports
#   zh-Hant/        sccg, xxl, cygs.xml, cygs_high.xml, strData.xml, tz/dicData{1,2}.xml, and the
#                   pictures and sheets whose art holds Chinese text
#
# Nothing here runs unless one of its sources, the exceptions or the converter changed.
set(HANT_DIR ${PELNOR_ASSET_DIR}/zh-Hant)
set(HANT_SRC ${CMAKE_BINARY_DIR}/content-hant)
set(HANT_EXCEPTIONS ${CONTENT_DIR}/tw-exceptions.tsv)
file(MAKE_DIRECTORY ${HANT_SRC} ${HANT_DIR}/tz)

# --- text sources --------------------------------------------------------------------------------
set(HANT_TSV_ARGS "")
set(HANT_PPL_TSV "")
foreach(src ${PPL_TSV} ${XXL_TSV} ${STORY_TSV})
  get_filename_component(n ${src} NAME)
  list(APPEND HANT_TSV_ARGS --tsv ${src} ${HANT_SRC}/${n})
  list(APPEND HANT_CONVERTED ${HANT_SRC}/${n})
  if(src IN_LIST PPL_TSV)
    list(APPEND HANT_PPL_TSV ${HANT_SRC}/${n})
  endif()
endforeach()
# The crosswords are converted after they are laid out, so both editions share every grid.
set(HANT_PLIST_ARGS --plist ${STRINGS_SRC} ${HANT_SRC}/strData.xml
    --plist ${PELNOR_ASSET_DIR}/tz/dicData1.xml ${HANT_DIR}/tz/dicData1.xml
    --plist ${PELNOR_ASSET_DIR}/tz/dicData2.xml ${HANT_DIR}/tz/dicData2.xml)
add_custom_command(
  OUTPUT ${HANT_CONVERTED} ${HANT_SRC}/strData.xml ${HANT_DIR}/tz/dicData1.xml
         ${HANT_DIR}/tz/dicData2.xml ${HANT_SRC}/content.report
  COMMAND pelnor_content traditional --exceptions ${HANT_EXCEPTIONS} ${HANT_TSV_ARGS}
          ${HANT_PLIST_ARGS} --report ${HANT_SRC}/content.report
  DEPENDS pelnor_content ${HANT_EXCEPTIONS} ${PPL_TSV} ${XXL_TSV} ${STORY_TSV} ${STRINGS_SRC}
          ${PELNOR_ASSET_DIR}/tz/dicData1.xml ${PELNOR_ASSET_DIR}/tz/dicData2.xml
  COMMENT "Converting the content to Traditional characters")

get_filename_component(HANT_IDIOMS ${CONTENT_DIR}/xxl/idioms.tsv NAME)
get_filename_component(HANT_STORIES ${STORY_TSV} NAME)
add_custom_command(
  OUTPUT ${HANT_DIR}/sccg
  COMMAND pelnor_content verses --in ${HANT_PPL_TSV} -o ${HANT_DIR}/sccg
  DEPENDS pelnor_content ${HANT_PPL_TSV}
  COMMENT "Building the Traditional verse database")
add_custom_command(
  OUTPUT ${HANT_DIR}/xxl
  COMMAND pelnor_content idioms --idioms ${HANT_SRC}/idioms.tsv --timu ${HANT_SRC}/timu.tsv
          -o ${HANT_DIR}/xxl
  DEPENDS pelnor_content ${HANT_SRC}/idioms.tsv ${HANT_SRC}/timu.tsv
  COMMENT "Building the Traditional idiom database")
add_custom_command(
  OUTPUT ${HANT_DIR}/cygs.xml ${HANT_DIR}/cygs_high.xml
  COMMAND pelnor_content stories --in ${HANT_SRC}/${HANT_STORIES} --low ${HANT_DIR}/cygs.xml
          --high ${HANT_DIR}/cygs_high.xml
  DEPENDS pelnor_content ${HANT_SRC}/${HANT_STORIES}
  COMMENT "Building the Traditional idiom stories")
add_custom_command(
  OUTPUT ${HANT_DIR}/strData.xml
  COMMAND pelnor_content strings --in ${HANT_SRC}/strData.xml -o ${HANT_DIR}/strData.xml
  DEPENDS pelnor_content ${HANT_SRC}/strData.xml
  COMMENT "Checking the Traditional string dictionary")
set(HANT_OUTPUTS ${HANT_DIR}/sccg ${HANT_DIR}/xxl ${HANT_DIR}/cygs.xml ${HANT_DIR}/cygs_high.xml
    ${HANT_DIR}/strData.xml ${HANT_DIR}/tz/dicData1.xml ${HANT_DIR}/tz/dicData2.xml)

# --- pictures and sheet frames that carry text (noted by art.cmake) -----------------------------
get_property(HANT_TEXT_SVGS GLOBAL PROPERTY ART_TEXT_SVGS)
set(HANT_SVG_ARGS "")
set(HANT_SVG_IN "")
set(HANT_SVG_OUT "")
set(HANT_SHEETS "")
foreach(entry ${HANT_TEXT_SVGS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 kind)
  list(GET parts 1 svg)
  if(kind STREQUAL "picture")
    list(GET parts 2 asset)
    set(conv ${ART_GEN}/hant/svg/${asset}.svg)
  else()
    list(GET parts 2 sheet)
    list(GET parts 3 frame)
    set(conv ${ART_GEN}/hant/svg/${sheet}/${frame}.svg)
    string(MAKE_C_IDENTIFIER ${sheet} id)
    set(HANT_FRAME_${id}_${frame} ${conv})
    if(NOT sheet IN_LIST HANT_SHEETS)
      list(APPEND HANT_SHEETS ${sheet})
    endif()
  endif()
  get_filename_component(convdir ${conv} DIRECTORY)
  file(MAKE_DIRECTORY ${convdir})
  list(APPEND HANT_SVG_ARGS --text ${svg} ${conv})
  list(APPEND HANT_SVG_IN ${svg})
  list(APPEND HANT_SVG_OUT ${conv})
endforeach()
add_custom_command(
  OUTPUT ${HANT_SVG_OUT} ${HANT_SRC}/art.report
  COMMAND pelnor_content traditional --exceptions ${HANT_EXCEPTIONS} ${HANT_SVG_ARGS}
          --report ${HANT_SRC}/art.report
  DEPENDS pelnor_content ${HANT_EXCEPTIONS} ${HANT_SVG_IN}
  COMMENT "Converting the text of the art to Traditional characters")

set(HANT_ART_OUTPUTS "")
foreach(entry ${HANT_TEXT_SVGS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 kind)
  if(kind STREQUAL "picture")
    list(GET parts 2 asset)
    art_picture(${ART_GEN}/hant/svg/${asset}.svg ${asset} ROOT ${HANT_DIR} OUT HANT_ART_OUTPUTS)
  else()
    list(GET parts 2 sheet)
    list(GET parts 3 frame)
    set(out ${ART_GEN}/hant/frames/${sheet}/${frame})
    get_filename_component(outdir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND ${PELNOR_RSVG} -o ${out} ${ART_GEN}/hant/svg/${sheet}/${frame}.svg
      DEPENDS ${ART_GEN}/hant/svg/${sheet}/${frame}.svg
      COMMENT "frame zh-Hant/${sheet}:${frame}" VERBATIM)
    string(MAKE_C_IDENTIFIER ${sheet} id)
    set(HANT_FRAME_PNG_${id}_${frame} ${out})
  endif()
endforeach()

# A sheet with a text frame is packed again whole: its other frames are the Simplified pictures.
foreach(sheet ${HANT_SHEETS})
  string(MAKE_C_IDENTIFIER ${sheet} id)
  get_property(args GLOBAL PROPERTY ART_SHEET_${id})
  set(hantArgs "")
  set(hantFiles "")
  foreach(a ${args})
    string(REGEX MATCH "^([^=]*)=(.*)$" _ "${a}")
    set(frame ${CMAKE_MATCH_1})
    set(file ${CMAKE_MATCH_2})
    if(DEFINED HANT_FRAME_PNG_${id}_${frame})
      set(file ${HANT_FRAME_PNG_${id}_${frame}})
    endif()
    list(APPEND hantArgs "${frame}=${file}")
    list(APPEND hantFiles ${file})
  endforeach()
  get_filename_component(texName ${sheet} NAME)
  set(plist ${HANT_DIR}/${sheet}.plist)
  set(png ${HANT_DIR}/${sheet}.png)
  get_filename_component(sheetDir ${plist} DIRECTORY)
  add_custom_command(OUTPUT ${plist} ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sheetDir}
    COMMAND artkit pack --plist ${plist} --png ${png} --texture ${texName}.png --width 2048
            ${hantArgs}
    DEPENDS ${hantFiles} artkit COMMENT "sheet zh-Hant/${sheet}" VERBATIM)
  list(APPEND HANT_ART_OUTPUTS ${plist} ${png})
endforeach()

add_custom_command(OUTPUT ${HANT_DIR}/asset-tree.stamp
  COMMAND ${CMAKE_COMMAND} -E touch ${HANT_DIR}/asset-tree.stamp
  DEPENDS ${HANT_OUTPUTS} ${HANT_ART_OUTPUTS}
  COMMENT "Traditional edition complete")
add_custom_target(hant_assets ALL DEPENDS ${HANT_DIR}/asset-tree.stamp)
add_dependencies(hant_assets content_assets assets_art)

# Every character with several Traditional forms is settled by one of opencc's phrases or by the
# exceptions table; the test lists them all and names any left to opencc's first guess.
function(hant_add_tests)
  add_test(NAME traditional_every_ambiguous_character_is_settled
           COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/tools/content/check_traditional_report.cmake
                   ${CMAKE_BINARY_DIR}/content-hant/content.report
                   ${CMAKE_BINARY_DIR}/content-hant/art.report)
  set_tests_properties(traditional_every_ambiguous_character_is_settled PROPERTIES LABELS traditional)
  # Same files, keys, rows and grids as the Simplified edition, characters in place, no
  # Simplified-only character, every character in the game's font.
  add_test(NAME traditional_edition_matches_simplified
           COMMAND pelnor_content compare-editions --simplified ${PELNOR_ASSET_DIR}
                   --traditional ${PELNOR_ASSET_DIR}/zh-Hant
                   --exceptions ${PROJECT_SOURCE_DIR}/assets/content/tw-exceptions.tsv
                   --crossings ${PROJECT_SOURCE_DIR}/assets/content/tw-crossings.tsv)
  set_tests_properties(traditional_edition_matches_simplified PROPERTIES LABELS traditional)
endfunction()
if(PELNOR_TESTS)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL hant_add_tests)
endif()
