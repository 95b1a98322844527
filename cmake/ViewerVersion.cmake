# SPDX-License-Identifier: MIT
# The project's version, written once: camera/camera.h's CAM_VERSION_MAJOR,
# _MINOR and _PATCH, which C programs compile against. Read before project()
# as VIEWER_VERSION. The Debian changelog's newest entry must name the same
# version: a release that bumps one and not the other stops at configure.

function(viewer_header_version out)
  set(header ${CMAKE_CURRENT_SOURCE_DIR}/camera/camera.h)
  set(parts)
  foreach(part IN ITEMS MAJOR MINOR PATCH)
    file(STRINGS ${header} line REGEX "^#define CAM_VERSION_${part} [0-9]+$")
    if(NOT line)
      message(FATAL_ERROR "camera/camera.h defines no CAM_VERSION_${part} as a number")
    endif()
    string(REGEX REPLACE "^#define CAM_VERSION_${part} " "" number "${line}")
    list(APPEND parts ${number})
  endforeach()
  list(JOIN parts "." version)
  set(${out} ${version} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
endfunction()

# The first line of packaging/debian/changelog, "viewer-camera (VERSION) ...",
# against VERSION; a Debian revision ("-1") is allowed after it.
function(viewer_check_debian_version version)
  set(changelog ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog)
  file(STRINGS ${changelog} first LIMIT_COUNT 1)
  if(NOT first MATCHES "^viewer-camera \\(([^)-]+)(-[^)]+)?\\) ")
    message(FATAL_ERROR "packaging/debian/changelog does not start with an entry "
      "'viewer-camera (VERSION) ...': ${first}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL version)
    message(FATAL_ERROR "packaging/debian/changelog's newest entry is ${CMAKE_MATCH_1}, "
      "camera/camera.h's CAM_VERSION_* say ${version}: add a changelog entry for ${version}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
endfunction()

viewer_header_version(VIEWER_VERSION)
viewer_check_debian_version(${VIEWER_VERSION})
