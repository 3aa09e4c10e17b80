# libmpg123 for the web build: the static WebAssembly library web/mpg123/build
# makes from Debian's source package (built once, at configure time, into a
# cache shared by every build folder), as the imported target mpg123_wasm.
#
#     include(${CMAKE_SOURCE_DIR}/web/mpg123/Mpg123.cmake)
#     target_link_libraries(engine PUBLIC mpg123_wasm)
#
# Only under emcmake: a desktop build links the system's libmpg123.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "web/mpg123/Mpg123.cmake is for the emscripten build only (configure it with emcmake)")
endif()
if(NOT TARGET mpg123_wasm)
  set(MPG123_WASM_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/build)
  execute_process(COMMAND ${MPG123_WASM_SCRIPT} --print-dir
                  OUTPUT_VARIABLE MPG123_WASM_DIR OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "web/mpg123/build --print-dir failed; run scripts/setup")
  endif()
  execute_process(COMMAND ${MPG123_WASM_SCRIPT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "libmpg123 for WebAssembly could not be built (its line above says why)")
  endif()
  add_library(mpg123_wasm STATIC IMPORTED GLOBAL)
  set_target_properties(mpg123_wasm PROPERTIES IMPORTED_LOCATION ${MPG123_WASM_DIR}/lib/libmpg123.a
                                               INTERFACE_INCLUDE_DIRECTORIES ${MPG123_WASM_DIR}/include)
endif()
