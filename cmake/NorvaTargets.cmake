# Every library of the tree is declared with one call that says what it is made of, which headers
# it shows, what it links and where its texts go. A folder holds one library; its name follows the
# folder (platform/dataset -> platform_dataset, framework/lists -> norva_framework_lists).
#
#   norva_add_library(<name> <STATIC|SHARED|OBJECT|INTERFACE>
#       [SOURCES <file>...]     sources, relative to the folder
#       [HEADERS <file>...]     headers without a source of the same name
#       [ALL_HEADERS]           every header below the folder (test support, benchmarks)
#       [PUBLIC <target>...]    what it links and shows to whoever links it
#       [PRIVATE <target>...]   what it links for itself
#       [TEXTS <catalogue>]     its user texts go into that translation catalogue
#       [NO_MOC])               nothing in it needs Qt's meta-object compiler
#
#   norva_add_platform_part(<part> ...same keywords...)
#       A part of the platform run time: its objects go into the one shared library
#       norva_platform; platform_<part> is what layers above link (the run time and this part's
#       headers, with those of the parts it links); platform_<part>_obj is what other parts link.
#
# Includes are written from the repository root ("platform/dataset/Query.h"), but the root is on
# no include path: a library's headers are staged as links under <build>/include/<name>/<path from
# the root>, and that folder is given to the library and to whatever links it. A header of a layer
# a target does not link is then simply not found.

function(norva_add_library name type)
    cmake_parse_arguments(L "ALL_HEADERS;NO_MOC" "TEXTS" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
    if(L_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "norva_add_library(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
    endif()
    if(type STREQUAL "INTERFACE")
        add_library(${name} INTERFACE)
    else()
        add_library(${name} ${type} ${L_SOURCES})
    endif()
    if(L_NO_MOC)
        set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    endif()
    _norva_stage_headers(${name} "${L_SOURCES}" "${L_HEADERS}" ${L_ALL_HEADERS})
    if(type STREQUAL "INTERFACE")
        target_link_libraries(${name} INTERFACE ${L_PUBLIC})
    else()
        target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
    endif()
    # The target graph as declared, for the check that the README's layer list says the same.
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE folder)
    list(JOIN L_PUBLIC "," public_links)
    list(JOIN L_PRIVATE "," private_links)
    set_property(GLOBAL APPEND PROPERTY NORVA_LIBRARIES
        "${name} ${folder} ${public_links},${private_links}")
    if(L_TEXTS)
        set(texts)
        foreach(file IN LISTS L_SOURCES L_HEADERS)
            cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
            list(APPEND texts ${file})
            cmake_path(REPLACE_EXTENSION file LAST_ONLY .h OUTPUT_VARIABLE header)
            if(EXISTS ${header})
                list(APPEND texts ${header})
            endif()
        endforeach()
        set_property(GLOBAL APPEND PROPERTY NORVA_TEXTS_${L_TEXTS} ${texts})
    endif()
endfunction()

function(norva_add_platform_part part)
    norva_add_library(platform_${part}_obj OBJECT ${ARGN})
    set_target_properties(platform_${part}_obj PROPERTIES
        CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
    # Its functions are bound inside the run time (see platform/CMakeLists.txt).
    target_compile_options(platform_${part}_obj PRIVATE -fno-semantic-interposition)
    target_link_libraries(norva_platform PRIVATE platform_${part}_obj)
    # An object library named in a link brings its usage (headers, what it links), not its
    # objects: those reach the layers above once, through the run time.
    add_library(platform_${part} INTERFACE)
    target_link_libraries(platform_${part} INTERFACE norva_platform platform_${part}_obj)
endfunction()

# norva_write_layers(<file>): every library declared so far, one line each: its name, its folder
# and what it links.
function(norva_write_layers file)
    get_property(libraries GLOBAL PROPERTY NORVA_LIBRARIES)
    list(JOIN libraries "\n" text)
    file(WRITE ${file} "${text}\n")
endfunction()

# norva_add_translations(<target> <catalogue> <ts file>...): compiles the catalogue's texts into
# <target> as resources under ":/i18n". Called once every library has been declared, so the texts
# are those the libraries declared, not whatever a folder happens to hold.
function(norva_add_translations target catalogue)
    get_property(texts GLOBAL PROPERTY NORVA_TEXTS_${catalogue})
    list(REMOVE_DUPLICATES texts)
    qt_add_translations(${target}
        TS_FILES ${ARGN}
        SOURCES ${texts}
        INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}
        RESOURCE_PREFIX /i18n
        LUPDATE_OPTIONS -no-obsolete -locations none)
endfunction()

function(_norva_stage_headers target sources headers all)
    set(stage ${CMAKE_BINARY_DIR}/include/${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${stage})
    else()
        target_include_directories(${target} PUBLIC ${stage})
    endif()
    set(staged)
    foreach(header IN LISTS headers)
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        if(NOT EXISTS ${header})
            message(FATAL_ERROR "norva_add_library(${target}): no header ${header}")
        endif()
        list(APPEND staged ${header})
    endforeach()
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        cmake_path(REPLACE_EXTENSION source LAST_ONLY .h OUTPUT_VARIABLE header)
        if(EXISTS ${header})
            list(APPEND staged ${header})
        endif()
    endforeach()
    if(all)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        list(APPEND staged ${found})
    endif()
    file(REMOVE_RECURSE ${stage})
    file(MAKE_DIRECTORY ${stage})
    list(REMOVE_DUPLICATES staged)
    foreach(header IN LISTS staged)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${header} NORMALIZE inside)
        if(NOT inside)
            continue()
        endif()
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE path)
        cmake_path(GET path PARENT_PATH parent)
        file(MAKE_DIRECTORY ${stage}/${parent})
        file(CREATE_LINK ${header} ${stage}/${path} SYMBOLIC)
    endforeach()
endfunction()
