# Compiler set-up shared by every target of ours.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Relative paths and no directory hashing, so that a fresh clone in another folder hits the cache.
    set(ORV_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ORV_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ORV_LAUNCHER})
endif()

# Three quarters of a source's compile time went into parsing the standard headers, so sources
# compile in batches, each batch one translation unit (a unity build). Names at file scope (in
# anonymous namespaces too) must therefore differ between the sources of one target; for the test
# programs, scripts/check-test-names.py checks it.
# -DCMAKE_UNITY_BUILD=OFF builds source by source.
set(CMAKE_UNITY_BUILD ON CACHE BOOL "compile sources in batches")
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16 CACHE STRING "sources per batch")

if(ORV_SANITIZE)
    # Without the null and alignment checks, which took a third of the build: AddressSanitizer
    # reports a null dereference itself (as a SEGV, with its stack), and no code reads through a cast
    # pointer into a buffer (outside input goes through the bounded reader's copies).
    set(ORV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize=null,alignment -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    # Line tables (-g1, after the build type's -g) are all a sanitizer report needs; full debug
    # info made each batch compile a quarter slower and its object twice as large.
    add_compile_options(${ORV_SANITIZER_FLAGS} -O1 -g1)
    add_link_options(${ORV_SANITIZER_FLAGS})
endif()

if(ORV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    # Line tables are all a crash report needs; -O1 keeps the sanitizers fast enough and compiled
    # the whole game a fifth faster than the build type's -O2 -g.
    add_compile_options(-O1 -gline-tables-only)
    add_link_options(-fsanitize=address,undefined)
endif()

function(orv_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Narrow literals of the game code are GBK at run time, as on the wire and in the content.
# GB18030 gives the same bytes for every GBK text and, unlike GBK, can encode the few
# non-GBK literals inside the standard headers (<chrono> has one).
# clang has no GBK execution charset; the fuzz build goes without.
function(orv_gbk target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GB18030)
    endif()
endfunction()

# Test programs: their own code needs no optimisation and only line tables (for backtraces and
# sanitizer reports); the code under test keeps the preset's flags. Unoptimised, a batch of tests
# compiles in a quarter less time than at -O1, and under the sanitizers in less than half (the
# undefined-behaviour checks cost most when the optimiser runs over the expanded assertions).
function(orv_test_code target)
    target_compile_options(${target} PRIVATE -O0 -g1)
endfunction()
