# Not a Google benchmark: the window's slowest answer while the text box's font list opens for the
# first time (a script driving the window under a private X server). `scripts/build.sh bench` runs
# it as bench_window_font_list, from the repository root as the script expects.
if(TARGET folionix)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/bench_window_font_list"
    CONTENT "#!/bin/sh\ncd \"${CMAKE_SOURCE_DIR}\" && exec python3 bench/window_font_list.py \"$<TARGET_FILE:folionix>\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
