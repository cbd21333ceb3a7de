# The web page's program: bubbles.js, bubbles.wasm and bubbles.data (levels and fonts), which
# scripts/webBuild.sh puts beside the page's own files (src/platform/web/page/).
set(BUBBLES_WEB_FONTS "" CACHE PATH "folder with the page's fonts, cut down to the game's characters")
set(web_dir "${CMAKE_SOURCE_DIR}/src/platform/web")
set(dejavu /usr/share/fonts/truetype/dejavu)
target_link_options(bubbles PRIVATE
    "-sENVIRONMENT=web"
    "-sALLOW_MEMORY_GROWTH=1"
    "-sINITIAL_MEMORY=67108864"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
    "-sEXPORTED_FUNCTIONS=['_main','_bubbles_query']"
    # SDL2's audio and main loop call these helpers, which emcc adds only for its own SDL2 port.
    # (A list in a file: a "$" on the command line does not survive make.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/sdlHelpers.json"
    "-lidbfs.js"
    "--pre-js=${web_dir}/pre.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets/levels@/assets/levels"
    "--preload-file=${BUBBLES_WEB_FONTS}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
    "--preload-file=${BUBBLES_WEB_FONTS}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf")
set_property(TARGET bubbles APPEND PROPERTY LINK_DEPENDS "${web_dir}/pre.js")
file(GLOB_RECURSE web_levels CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/levels/*")
set_property(TARGET bubbles APPEND PROPERTY LINK_DEPENDS ${web_levels}
    "${BUBBLES_WEB_FONTS}/DejaVuSans.ttf" "${BUBBLES_WEB_FONTS}/DejaVuSans-Bold.ttf")
set_target_properties(bubbles PROPERTIES SUFFIX ".js")
