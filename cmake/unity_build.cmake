# Unity builds: a target's C++ files compiled a batch at a time, so that the headers, the
# templates they instantiate and the inline code they generate are compiled once per batch
# instead of once per file.
#
# CMake's own unity build includes each file by its absolute path, so a checkout in another
# folder misses the compiler cache on every batch. These batches include their files by paths
# relative to the batch, which are the same in every checkout (the build tree lies inside it).
option(GS_UNITY_BUILD "Compile each target's C++ files in batches" OFF)
set(GS_UNITY_BATCH_SIZE 8 CACHE STRING "C++ files per unity batch")

# gs_unity_build(<target>): batches the target's hand-written C++ files. Generated files, files
# with definitions of their own (which would leak into the rest of their batch) and files marked
# SKIP_UNITY_BUILD_INCLUSION are compiled alone.
function(gs_unity_build target)
    if(NOT GS_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(unity_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
    set(batch "")
    set(batches "")
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        string(FIND "${source}" "${PROJECT_SOURCE_DIR}/" in_checkout)
        string(FIND "${source}" "${PROJECT_BINARY_DIR}/" in_build_tree)
        if(NOT source MATCHES "\\.cpp$" OR NOT in_checkout EQUAL 0 OR in_build_tree EQUAL 0)
            continue()
        endif()
        get_source_file_property(generated ${source} GENERATED)
        get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
        get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(generated OR definitions OR alone)
            continue()
        endif()
        list(APPEND batch ${source})
        list(LENGTH batch length)
        if(length EQUAL GS_UNITY_BATCH_SIZE)
            list(JOIN batch "|" joined)
            list(APPEND batches ${joined})
            set(batch "")
        endif()
    endforeach()
    if(batch)
        list(JOIN batch "|" joined)
        list(APPEND batches ${joined})
    endif()
    # GCC takes an included .cpp for a header and warns of coroutine frames holding file-local
    # types, which is sound in one translation unit per file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    set(index 0)
    foreach(joined IN LISTS batches)
        string(REPLACE "|" ";" batch "${joined}")
        set(content "// Generated: one unity batch of ${target}.\n")
        foreach(source IN LISTS batch)
            file(RELATIVE_PATH relative ${unity_dir} ${source})
            string(APPEND content "#include \"${relative}\"\n")
        endforeach()
        # Rewritten only when the batch changes, so an unchanged batch is not compiled again.
        file(CONFIGURE OUTPUT ${unity_dir}/unity_${index}.cpp CONTENT "${content}")
        set_source_files_properties(${batch} PROPERTIES HEADER_FILE_ONLY ON)
        target_sources(${target} PRIVATE ${unity_dir}/unity_${index}.cpp)
        math(EXPR index "${index} + 1")
    endforeach()
endfunction()
