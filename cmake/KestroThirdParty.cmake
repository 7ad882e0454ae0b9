# Upstream sources of the libraries that Debian ships for Linux only (minizip, inih), for the
# Windows cross builds. They are kept outside the repository, in ../shared/third_party beside the
# checkout (as CI and every clone find them), and unpacked into the build folder.
set(KESTRO_THIRD_PARTY_DIR "${PROJECT_SOURCE_DIR}/../shared/third_party"
    CACHE PATH "Folder of the third-party source archives for the Windows cross builds")
include(KestroThirdPartyArchives)

# kestro_third_party_source(<archive> <folder-variable>): checks the archive against its
# recorded digest, unpacks it into the build folder once and sets <folder-variable> to the
# unpacked folder.
function(kestro_third_party_source archive folder_variable)
    list(FIND KESTRO_THIRD_PARTY_ARCHIVES "${archive}" index)
    math(EXPR index "${index} + 1")
    list(GET KESTRO_THIRD_PARTY_ARCHIVES ${index} sha256)
    set(path "${KESTRO_THIRD_PARTY_DIR}/${archive}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${path} is missing: the Windows cross build takes the sources of "
                            "minizip and inih from ${KESTRO_THIRD_PARTY_DIR} (see its README)")
    endif()
    file(SHA256 "${path}" actual)
    if(NOT actual STREQUAL sha256)
        message(FATAL_ERROR "${path} has SHA-256 ${actual}, not the recorded ${sha256}")
    endif()
    string(REGEX REPLACE "\\.tar\\.gz$" "" name "${archive}")
    set(folder "${CMAKE_BINARY_DIR}/third_party/${name}")
    if(NOT EXISTS "${folder}/.${sha256}")
        file(REMOVE_RECURSE "${folder}")
        file(ARCHIVE_EXTRACT INPUT "${path}" DESTINATION "${CMAKE_BINARY_DIR}/third_party")
        file(TOUCH "${folder}/.${sha256}")
    endif()
    set(${folder_variable} "${folder}" PARENT_SCOPE)
endfunction()

# kestro_third_party_libraries(): the static libraries third_party_minizip (with zlib for
# Windows from Debian's libz-mingw-w64-dev) and third_party_inih, defined once for every target
# of the cross build that needs them. Their headers are used as <unzip.h> and <ini.h>, as with
# Debian's packages.
function(kestro_third_party_libraries)
    if(TARGET third_party_minizip)
        return()
    endif()
    set(ZLIB_USE_STATIC_LIBS ON)
    find_package(ZLIB REQUIRED)

    kestro_third_party_source(minizip-1.2.13.tar.gz minizip_folder)
    set(minizip "${minizip_folder}/contrib/minizip")
    add_library(third_party_minizip STATIC "${minizip}/ioapi.c" "${minizip}/unzip.c"
                                           "${minizip}/zip.c")
    target_include_directories(third_party_minizip SYSTEM PUBLIC "${minizip}")
    target_link_libraries(third_party_minizip PUBLIC ZLIB::ZLIB)

    kestro_third_party_source(inih-r55.tar.gz inih_folder)
    add_library(third_party_inih STATIC "${inih_folder}/ini.c")
    target_include_directories(third_party_inih SYSTEM PUBLIC "${inih_folder}")

    # Upstream code is built as it stands: its warnings are not ours to mend.
    foreach(library third_party_minizip third_party_inih)
        target_compile_options(${library} PRIVATE -w)
    endforeach()
endfunction()
