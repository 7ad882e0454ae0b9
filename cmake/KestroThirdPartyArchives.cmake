# The third-party source archives of the Windows cross builds and their SHA-256 digests, as
# alternating list items: archive, digest. Included by KestroThirdParty.cmake; run as a script
# (cmake -P) it prints them as "<digest>  <archive>" lines, the form sha256sum --check reads, so
# that scripts/test can check them before it builds anything.
set(KESTRO_THIRD_PARTY_ARCHIVES
    minizip-1.2.13.tar.gz a2e41ddf56a30047cd53dd9ada5c579e1b21cd092350d328af28bb5520faa645
    inih-r55.tar.gz aa1b267a0cb905262c50eb6770c2c393b99651d41932505f5c5c51fd9397cda2)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    set(archives ${KESTRO_THIRD_PARTY_ARCHIVES})
    while(archives)
        list(POP_FRONT archives archive digest)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${digest}  ${archive}")
    endwhile()
endif()
