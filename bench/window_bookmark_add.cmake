# Not a Google benchmark: how long `bookmark.add` on an outline of 100,000 bookmarks holds the
# window, asked on a second automation connection (a script driving the window under a private X server).
# `scripts/build.sh bench` runs it as bench_window_bookmark_add, from the repository root as the script
# expects.
if(TARGET folionix)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/bench_window_bookmark_add"
    CONTENT "#!/bin/sh\ncd \"${CMAKE_SOURCE_DIR}\" && exec python3 bench/window_bookmark_add.py \"$<TARGET_FILE:folionix>\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
