# Starts the real binary on an offscreen platform with three displays, once per way of naming
# the guest's one, and checks where its first frame was presented, the placement's log line and
# the display size the scale was computed for.
# In: BINARY, HOME_DIR, RUNTIME.
cmake_policy(VERSION 3.25)
set(ENV{HOME} ${HOME_DIR})
set(ENV{XDG_CONFIG_HOME} ${HOME_DIR}/.config)
set(ENV{XDG_RUNTIME_DIR} ${RUNTIME})
set(ENV{GUEST_SCREEN_LOG_TO_STDERR} true)
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
set(screens ${HOME_DIR}/screens.json)
# The till's monitor (the primary), the guest's to its right, a smaller one further on.
file(WRITE ${screens} [[{"screens": [
  {"name": "DP-1", "x": 0, "y": 0, "width": 1920, "height": 1080,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "HDMI-1", "x": 1920, "y": 0, "width": 1280, "height": 1024,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "HDMI-2", "x": 3200, "y": 0, "width": 1024, "height": 768,
   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}]])
set(ENV{QT_QPA_PLATFORM} offscreen:configfile=${screens})

# setting;display the window must land on;its geometry as logged;the scale's "h[..] w[..]"
set(cases
    "HDMI-2|HDMI-2|3200,0 1024x768|h[768.0] w[1024.0]"
    "secondary|HDMI-1|1920,0 1280x1024|h[1024.0] w[1280.0]"
    "2|HDMI-1|1920,0 1280x1024|h[1024.0] w[1280.0]"
    "|DP-1|0,0 1920x1080|h[1080.0] w[1920.0]")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 setting)
    list(GET fields 1 display)
    list(GET fields 2 geometry)
    list(GET fields 3 size)
    set(ENV{GUEST_SCREEN_DISPLAY} "${setting}")
    execute_process(COMMAND ${BINARY} --self-test
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "[${setting}] self-test failed (${result}):\n${output}\n${errors}")
    endif()
    set(where "name[${display}] geometry[${geometry}]")
    string(FIND "${output}" "self-test: first frame presented on ${where}," landed)
    string(FIND "${errors}" "[I] [GuestDisplayPlacement.placeOn] Монитор гостя: ${where} reason[start]" line)
    string(FIND "${errors}" "Display size ${size}" scaled)
    if(landed EQUAL -1 OR line EQUAL -1 OR scaled EQUAL -1)
        message(FATAL_ERROR "[${setting}] not placed on ${where}:\n${output}\n${errors}")
    endif()
    message(STATUS "[${setting}] ${where}")
endforeach()
