# Installs BUILD_DIR into a fresh PREFIX and checks that everything a desktop needs is there:
# the programs and tools, their manual pages, the desktop entries and the icons.
cmake_policy(SET CMP0057 NEW)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
set(expected bin/fridgeboard-a bin/fridgeboard-b bin/fridgeboard-form bin/fridgeboard-snapshot
    share/applications/fridgeboard-a.desktop share/applications/fridgeboard-b.desktop
    share/icons/hicolor/scalable/apps/fridgeboard.svg)
foreach(page fridgeboard-a fridgeboard-b fridgeboard-form fridgeboard-snapshot)
    list(APPEND expected share/man/man1/${page}.1)
endforeach()
foreach(size 16 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/fridgeboard.png)
endforeach()
foreach(file IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "missing after install: ${file}")
    endif()
endforeach()
foreach(edition a b)
    set(entry ${PREFIX}/share/applications/fridgeboard-${edition}.desktop)
    execute_process(COMMAND desktop-file-validate ${entry}
                    RESULT_VARIABLE status OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
    # It exits 0 on hints too; any line it prints is a fault in the entry.
    if(NOT status EQUAL 0 OR NOT complaints STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate: ${complaints}")
    endif()
    file(STRINGS ${PREFIX}/share/applications/fridgeboard-${edition}.desktop lines)
    # The window's WM_CLASS class is the program's name with a capital first letter.
    if(NOT "StartupWMClass=Fridgeboard-${edition}" IN_LIST lines OR
       NOT "Exec=fridgeboard-${edition}" IN_LIST lines)
        message(FATAL_ERROR "fridgeboard-${edition}.desktop does not match the program")
    endif()
endforeach()
