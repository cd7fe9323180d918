# Each target reaches only its own headers and those of the targets it links: the repository root
# is on no include path. norva_headers() stages a target's headers as links under
# <build>/include/<target>/<path from the repository>, so includes stay written from the
# repository root ("platform/db/Query.h"), and gives that folder to the target and to what links
# it. A header of a layer the target does not link is then simply not found.
#
#   norva_headers(<target> [HEADERS <header>...] [ALL])
#
# A target's headers are the header of the same name beside each of its sources, the HEADERS
# given (relative to the target's folder), and with ALL every header below its folder (tests,
# benchmarks). The links are made once every source has been added, at the end of the
# configuration, so later target_sources() calls count too.

function(norva_headers target)
    cmake_parse_arguments(H "ALL" "" "HEADERS" ${ARGN})
    set(stage ${CMAKE_BINARY_DIR}/include/${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${stage})
    elseif(type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${stage})
    else()
        target_include_directories(${target} PUBLIC ${stage})
    endif()
    set(headers)
    foreach(header IN LISTS H_HEADERS)
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND headers ${header})
    endforeach()
    if(H_ALL)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        list(APPEND headers ${found})
    endif()
    # A deferred call reads variables when it runs: hand it the values of now.
    list(JOIN headers "]] [[" quoted)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL \
_norva_stage_headers [[${target}]] [[${stage}]] [[${quoted}]])")
endfunction()

function(_norva_stage_headers target stage)
    set(headers ${ARGN})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(sources ${target} SOURCES)
        get_target_property(folder ${target} SOURCE_DIR)
        foreach(source IN LISTS sources)
            if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
            cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} NORMALIZE generated)
            if(generated)
                continue()
            endif()
            cmake_path(REPLACE_EXTENSION source LAST_ONLY .h OUTPUT_VARIABLE header)
            if(EXISTS ${header})
                list(APPEND headers ${header})
            endif()
        endforeach()
    endif()
    file(REMOVE_RECURSE ${stage})
    file(MAKE_DIRECTORY ${stage})
    list(REMOVE_DUPLICATES headers)
    foreach(header IN LISTS headers)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${header} NORMALIZE inside)
        if(NOT EXISTS ${header} OR NOT inside)
            message(FATAL_ERROR "norva_headers(${target}): no header ${header} in the repository")
        endif()
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE path)
        cmake_path(GET path PARENT_PATH parent)
        file(MAKE_DIRECTORY ${stage}/${parent})
        file(CREATE_LINK ${header} ${stage}/${path} SYMBOLIC)
    endforeach()
endfunction()
