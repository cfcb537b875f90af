# Not a Google benchmark: a user's paragraph of 455 long lines ending in broken or compound
# words, opened with Edit text and typed into in the window as a user would (a script driving the
# window under a private X server). `scripts/build.sh bench` runs it as bench_window_long_lines,
# from the repository root as the script expects.
if(TARGET folionix)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/bench_window_long_lines"
    CONTENT "#!/bin/sh\ncd \"${CMAKE_SOURCE_DIR}\" && exec python3 bench/window_long_lines.py \"$<TARGET_FILE:folionix>\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
