# Sources are found by folder, so that adding a file needs no edit here.

function(orv_glob_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# One layer of the game code: a static library of the folders' sources over the named library.
# scripts/check-layers.sh keeps each folder's includes to the layers below it.
function(orv_layer name)
    cmake_parse_arguments(LAYER "" "PUBLIC" "FOLDERS" ${ARGN})
    orv_glob_sources(sources ${LAYER_FOLDERS})
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${LAYER_PUBLIC})
    orv_defaults(${name})
    orv_gbk(${name})
endfunction()
