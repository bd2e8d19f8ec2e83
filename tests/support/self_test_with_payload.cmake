# Starts the real binary offscreen with a pairing payload on its command line, split at its
# blanks as a shell hands it over, and checks that the Cyrillic names arrived intact.
# In: BINARY, HOME_DIR, RUNTIME.
set(ENV{HOME} ${HOME_DIR})
set(ENV{XDG_CONFIG_HOME} ${HOME_DIR}/.config)
set(ENV{XDG_RUNTIME_DIR} ${RUNTIME})
set(ENV{GUEST_SCREEN_LOG_TO_STDERR} true)
file(REMOVE_RECURSE ${HOME_DIR})
execute_process(
    COMMAND ${BINARY} --self-test
        [[{"connection": {"terminal_id": "plugin-7f3a", "component_name": "iiko-front-plugin"},]]
        [["terminal_info": {"terminal": {"id": "t-1", "name": "Касса №1"},]]
        [["terminal_group": {"id": "g-1", "name": "Летняя веранда"},]]
        [["restaurant": {"name": "Пельменная «Ёлка»", "company_name": "ООО Тесто",]]
        [["address": "Ленина, 1"}}}]]
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "self-test failed (${result}):\n${output}\n${errors}")
endif()
string(FIND "${errors}" [[step2 payload {"connection"]] read)
string(FIND "${errors}" [["name":"Пельменная «Ёлка»"]] restaurant)
string(FIND "${errors}" [["name":"Летняя веранда"]] group)
if(read EQUAL -1 OR restaurant EQUAL -1 OR group EQUAL -1)
    message(FATAL_ERROR "the command-line payload did not arrive intact:\n${errors}")
endif()
