# Content assets built from the text sources by pelnor_content (tools/content):
#   sccg           verse database       content/ppl/chapter{1,2,3a,3b,4}.tsv
#   xxl            idiom database       content/xxl/{idioms,timu}.tsv
#   cygs.xml, cygs_high.xml  idiom stories  content/xxl/stories.tsv
#   strData.xml    string dictionary    strings/strData.xml
#   tz/dicData1.xml, tz/dicData2.xml  crosswords  content/xxl/idioms.tsv
#   CREDITS.md, LICENSES.md  credits and licence texts, copied as they are
# Bad rows are reported and skipped; only an unreadable source fails the build.
set(CONTENT_DIR ${CMAKE_CURRENT_SOURCE_DIR}/content)
# In the order a player meets the verses; the builder keeps it.
set(PPL_TSV ${CONTENT_DIR}/ppl/chapter1.tsv ${CONTENT_DIR}/ppl/chapter2.tsv
    ${CONTENT_DIR}/ppl/chapter3a.tsv ${CONTENT_DIR}/ppl/chapter3b.tsv ${CONTENT_DIR}/ppl/chapter4.tsv)
set(XXL_TSV ${CONTENT_DIR}/xxl/idioms.tsv ${CONTENT_DIR}/xxl/timu.tsv)
set(STORY_TSV ${CONTENT_DIR}/xxl/stories.tsv)
if(NOT EXISTS ${STORY_TSV})
  # Until the stories are written the dictionaries are built empty; adding the file re-configures.
  message(STATUS "content: ${STORY_TSV} not there yet, the idiom stories will be empty")
  set(STORY_TSV ${CMAKE_BINARY_DIR}/content-stub/stories-none.tsv)
  file(WRITE ${STORY_TSV} "level\tchengyu\ttitle\tcontent\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CONTENT_DIR}/xxl)
endif()
set(STRINGS_SRC ${CMAKE_CURRENT_SOURCE_DIR}/strings/strData.xml)

add_custom_command(
  OUTPUT ${PELNOR_ASSET_DIR}/sccg
  COMMAND pelnor_content verses --in ${PPL_TSV} -o ${PELNOR_ASSET_DIR}/sccg
  DEPENDS pelnor_content ${PPL_TSV}
  COMMENT "Building the verse database sccg")

add_custom_command(
  OUTPUT ${PELNOR_ASSET_DIR}/xxl
  COMMAND pelnor_content idioms --idioms ${CONTENT_DIR}/xxl/idioms.tsv
          --timu ${CONTENT_DIR}/xxl/timu.tsv -o ${PELNOR_ASSET_DIR}/xxl
  DEPENDS pelnor_content ${XXL_TSV}
  COMMENT "Building the idiom database xxl")

add_custom_command(
  OUTPUT ${PELNOR_ASSET_DIR}/cygs.xml ${PELNOR_ASSET_DIR}/cygs_high.xml
  COMMAND pelnor_content stories --in ${STORY_TSV} --low ${PELNOR_ASSET_DIR}/cygs.xml
          --high ${PELNOR_ASSET_DIR}/cygs_high.xml
  DEPENDS pelnor_content ${STORY_TSV}
  COMMENT "Building the idiom stories")

add_custom_command(
  OUTPUT ${PELNOR_ASSET_DIR}/strData.xml
  COMMAND pelnor_content strings --in ${STRINGS_SRC} -o ${PELNOR_ASSET_DIR}/strData.xml
  DEPENDS pelnor_content ${STRINGS_SRC}
  COMMENT "Checking the string dictionary")

add_custom_command(
  OUTPUT ${PELNOR_ASSET_DIR}/tz/dicData1.xml ${PELNOR_ASSET_DIR}/tz/dicData2.xml
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PELNOR_ASSET_DIR}/tz
  COMMAND pelnor_content crosswords --idioms ${CONTENT_DIR}/xxl/idioms.tsv
          --first ${PELNOR_ASSET_DIR}/tz/dicData1.xml --second ${PELNOR_ASSET_DIR}/tz/dicData2.xml
  DEPENDS pelnor_content ${CONTENT_DIR}/xxl/idioms.tsv
  COMMENT "Building the crosswords")

# The credits and licence texts travel with the game, beside the files they speak of.
set(LICENCE_DOCS CREDITS.md LICENSES.md licences/CC-BY-SA-4.0.txt licences/MIT-chinese-poetry.txt)
foreach(doc ${LICENCE_DOCS})
  add_custom_command(
    OUTPUT ${PELNOR_ASSET_DIR}/${doc}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${doc} ${PELNOR_ASSET_DIR}/${doc}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${doc}
    COMMENT "Copying ${doc}")
  list(APPEND LICENCE_OUTPUTS ${PELNOR_ASSET_DIR}/${doc})
endforeach()

set(CONTENT_OUTPUTS ${PELNOR_ASSET_DIR}/sccg ${PELNOR_ASSET_DIR}/xxl ${PELNOR_ASSET_DIR}/cygs.xml
    ${PELNOR_ASSET_DIR}/cygs_high.xml ${PELNOR_ASSET_DIR}/strData.xml
    ${PELNOR_ASSET_DIR}/tz/dicData1.xml ${PELNOR_ASSET_DIR}/tz/dicData2.xml
    ${LICENCE_OUTPUTS})
add_custom_target(content_assets ALL DEPENDS ${CONTENT_OUTPUTS})
