# Not a Google benchmark: how fast the window answers while the first Japanese text typed brings
# the installed fallback faces into the interface fonts (a script driving the window under a
# private X server). `scripts/build.sh bench` runs it as bench_window_first_cjk, from the
# repository root as the script expects.
if(TARGET folionix)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/bench_window_first_cjk"
    CONTENT "#!/bin/sh\ncd \"${CMAKE_SOURCE_DIR}\" && exec python3 bench/window_first_cjk.py \"$<TARGET_FILE:folionix>\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
