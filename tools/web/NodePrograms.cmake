# Emscripten builds of the desktop executable and the test programs, run by node on the host's
# own files (tests/web/node-pelnor, tests/web/node-tests.sh).
set(PELNOR_NODE_LINK
  -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  # Node 18 and later would fetch() the .wasm, which fails on a file path.
  -sWASM_ASYNC_COMPILATION=0
  # The host's environment (HOME, XDG_DATA_HOME, LANG) as a desktop program sees it.
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tools/web/node-env.js")
if(TARGET pelnor)
  target_link_options(pelnor PRIVATE ${PELNOR_NODE_LINK} -sNODERAWFS=1)
  set_property(TARGET pelnor APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/node-env.js)
endif()
# The tests capture what they write to stderr, which needs the host's folders mounted instead.
# They are built for a quick build rather than quick code (-O1 and binaryen's lighter passes): on
# two cores that saves minutes, and they run in seconds either way.
if(TARGET test_support)
  target_compile_options(test_support PRIVATE -O1)
endif()
foreach(t engine_tests game_tests)
  if(TARGET ${t})
    target_compile_options(${t} PRIVATE -O1)
    target_link_options(${t} PRIVATE ${PELNOR_NODE_LINK} -O1 -lnodefs.js
                        "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tools/web/node-mounts.js")
    set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/node-env.js
                 ${PROJECT_SOURCE_DIR}/tools/web/node-mounts.js)
  endif()
endforeach()
