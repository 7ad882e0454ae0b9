# Compiler settings shared by every target of the suite.
set(CMAKE_C_STANDARD 11)
set(CMAKE_C_STANDARD_REQUIRED ON)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(KESTRO_CCACHE ccache)
if(KESTRO_CCACHE)
    # Compilations with a precompiled header are cached when the cache may ignore the header's
    # __DATE__ and __TIME__ and its macro definitions (the header is made from the same flags).
    set(CMAKE_C_COMPILER_LAUNCHER "${KESTRO_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros
                                    "${KESTRO_CCACHE}")
endif()

# kestro_qt_precompiled_headers(<target> [REUSE_FROM <other>]): the Qt headers most sources of
# the Qt programs include, compiled once for the target (or taken from <other>, whose compile
# flags must match).
function(kestro_qt_precompiled_headers target)
    cmake_parse_arguments(ARG "" "REUSE_FROM" "" ${ARGN})
    # Clang takes a precompiled header only with exactly the macros it was made with, which
    # differ between targets: there each target makes its own.
    if(ARG_REUSE_FROM AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
    else()
        target_precompile_headers(${target} PRIVATE
            <QByteArray> <QCoreApplication> <QDebug> <QDir> <QFile> <QFileInfo> <QList> <QObject>
            <QString> <QStringList> <QTimer> <QVariant> <functional> <memory> <string> <vector>)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # The compiler cache hashes the preprocessed source with the header's name only.
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
    endif()
endfunction()

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# Fuzzing: every target is instrumented for libFuzzer and checked by the sanitizers; the fuzz
# programs themselves link libFuzzer's main (tests/fuzz). Undefined behaviour ends the run like a
# crash, so that libFuzzer keeps the input that showed it.
if(KESTRO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
if(KESTRO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_C_COMPILER_ID STREQUAL "Clang")
        # C programs load the C++ libraries of the suite, whose checks need the C++ part of the
        # sanitizer runtime, which clang links only into C++ programs: they are linked as such.
        set(CMAKE_C_LINK_EXECUTABLE "${CMAKE_CXX_LINK_EXECUTABLE}")
    endif()
    # The sanitizers' reports need functions and lines only; full debug information costs a
    # quarter of these builds' compile time.
    add_compile_options($<$<CONFIG:Debug>:-g1>)
endif()

# Libraries and programs of one build land in one folder, as they do when shipped: programs load
# their libraries by base name from their own folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
set(CMAKE_BUILD_RPATH "$ORIGIN")

# kestro_flavour_sources(<target> <base>...): adds <base>_win.cpp or <base>_mac.cpp, the body of
# <base> for the flavour being built.
function(kestro_flavour_sources target)
    if(KESTRO_FLAVOUR STREQUAL "windows")
        set(suffix win)
    else()
        set(suffix mac)
    endif()
    foreach(base IN LISTS ARGN)
        target_sources(${target} PRIVATE ${base}_${suffix}.cpp)
    endforeach()
endfunction()

# kestro_link_platform(<target>): the platform interfaces of the flavour: our stand-ins on a
# Linux host, the system libraries on the real system.
function(kestro_link_platform target)
    if(KESTRO_STANDINS)
        if(KESTRO_FLAVOUR STREQUAL "windows")
            target_link_libraries(${target} PRIVATE standin_win32)
            set(c_file_calls fopen)
        else()
            target_link_libraries(${target} PRIVATE standin_macos)
            set(c_file_calls stat lstat open fopen mkdir unlink)
        endif()
        # The C library's file calls of the target's own code take the flavour's paths: the link
        # sends them to the stand-in's path mapping (standin/*/src/c_file_calls.cpp). A static
        # library is no link of its own; the code of the suite's static libraries makes none of
        # these calls.
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "STATIC_LIBRARY")
            list(TRANSFORM c_file_calls PREPEND "LINKER:--wrap=")
            target_link_options(${target} PRIVATE ${c_file_calls})
        endif()
    elseif(WIN32)
        target_link_libraries(${target} PRIVATE setupapi cfgmgr32)
    elseif(APPLE)
        target_link_libraries(${target} PRIVATE "-framework CoreFoundation" "-framework IOKit"
                                                "-framework DiskArbitration")
    endif()
endfunction()
