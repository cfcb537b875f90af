# Not a Google benchmark: how long a form of 10,000 fields that asks for its appearances takes
# to show its tab, and how fast the window answers meanwhile (a script driving the window under a private X server).
# `scripts/build.sh bench` runs it as bench_window_large_form, from the repository root as the script
# expects.
if(TARGET folionix)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/bench_window_large_form"
    CONTENT "#!/bin/sh\ncd \"${CMAKE_SOURCE_DIR}\" && exec python3 bench/window_large_form.py \"$<TARGET_FILE:folionix>\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
