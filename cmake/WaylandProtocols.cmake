# Client glue for Wayland protocols, generated with wayland-scanner at build time:
#   fb_wayland_protocols(<target> <xml>...)
# makes <target> a static library of the protocols' interface code whose users include
# "<name>-client-protocol.h" (name: the XML file's without ".xml"). It does not link
# libwayland-client: a program links PkgConfig::WAYLAND_CLIENT, or loads it as the backend does.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET GLOBAL wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT WAYLAND_PROTOCOLS_DIR)
    message(FATAL_ERROR "the Wayland backend needs wayland-protocols: install wayland-protocols")
endif()

function(fb_wayland_protocols target)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(sources)
    foreach(xml IN LISTS ARGN)
        get_filename_component(name ${xml} NAME_WE)
        add_custom_command(
            OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
            COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client-protocol.h
            COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
            DEPENDS ${xml}
            VERBATIM)
        list(APPEND sources ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c)
    endforeach()
    add_library(${target} STATIC ${sources})
    # SYSTEM: the generated inline wrappers are not held to our warning policy.
    target_include_directories(${target} SYSTEM PUBLIC ${out} ${WAYLAND_CLIENT_INCLUDE_DIRS})
endfunction()
