# SPDX-License-Identifier: MIT
# The Debian packages, built by CPack's DEB generator from the install
# components (`make deb` configures a build with BUILD_SHARED_LIBS, the
# prefix /usr and Debian's build flags, then runs cpack):
#   libviewer-camera<SOVERSION>  component runtime: the shared camera library
#   libviewer-xform<SOVERSION>   component runtime_xform: the shared
#                                transformation library, for programs that
#                                call it (the camera library carries its
#                                own copy)
#   libviewer-camera-NAME<SOVERSION>  component adapter_NAME: one window-system
#                                adapter's shared library, named after its
#                                soname as Debian names library packages
#                                (a hyphen before the number after a digit:
#                                libviewer-camera-sdl2-1)
#   libviewer-camera-dev         component dev: headers, static libraries, the
#                                libraries' and adapters' link names, the
#                                CMake package, the pkg-config files, and
#                                every install rule without a component
#   python3-viewer-camera        component python: the package viewer_camera
#   model-viewer                 component model_viewer: the model viewer, its
#                                desktop entry, icon, thumbnailer and MIME
#                                types
# Each carries the copyright file and compressed changelog Debian expects in
# /usr/share/doc/<package>/; shlibdeps fills in their library dependencies.
# packaging/debian/ holds those files and the library package's trigger.
# Only a build configured for them (VIEWER_DEBIAN, as `make deb` does) has
# these rules: other installs carry no Debian files.
option(VIEWER_DEBIAN "Add the Debian packages' files and CPack's DEB settings (make deb)" OFF)
if(NOT VIEWER_INSTALL OR NOT VIEWER_DEBIAN)
  return()
endif()

set(VIEWER_DEB_RUNTIME libviewer-camera${PROJECT_VERSION_MAJOR})
set(VIEWER_DEB_DEV libviewer-camera-dev)
set(VIEWER_DEB_PYTHON python3-viewer-camera)
set(VIEWER_DEB_VERSION ${PROJECT_VERSION})

# The shared build installs the static libraries too, for those who link
# statically with `pkg-config --static`; machine code inside them, as for the
# static install.
if(BUILD_SHARED_LIBS)
  foreach(lib IN ITEMS xform camera)
    set_target_properties(${lib} PROPERTIES OUTPUT_NAME viewer-${lib})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${lib} PRIVATE -ffat-lto-objects)
    endif()
    install(TARGETS ${lib} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
  endforeach()
endif()

# One package per component group. Whatever is installed without a component
# (the window-system adapters, say) goes into the development package.
set(VIEWER_DEB_COMPONENTS dev)
if(BUILD_SHARED_LIBS)
  list(APPEND VIEWER_DEB_COMPONENTS runtime)
endif()
if(VIEWER_PYTHON)
  list(APPEND VIEWER_DEB_COMPONENTS python)
endif()
get_cmake_property(installed_components COMPONENTS)
# Each shared library apart from the camera library's is a package of its
# own, named after its soname.
set(VIEWER_DEB_LIBRARIES)
foreach(component IN LISTS installed_components)
  if(BUILD_SHARED_LIBS AND component MATCHES "^(adapter|runtime)_(.+)$")
    set(name ${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 STREQUAL "adapter")
      set(package libviewer-camera-${name})
    else()
      set(package libviewer-${name})
    endif()
    if(name MATCHES "[0-9]$")
      string(APPEND package "-")
    endif()
    string(TOUPPER ${component} upper)
    set(VIEWER_DEB_${upper} ${package}${PROJECT_VERSION_MAJOR})
    list(APPEND VIEWER_DEB_COMPONENTS ${component})
    list(APPEND VIEWER_DEB_LIBRARIES ${component})
  endif()
endforeach()
# The model viewer, where this build has it (VIEWER_BUILD_MODEL_VIEWER).
if(TARGET model_viewer)
  set(VIEWER_DEB_MODEL_VIEWER model-viewer)
  list(APPEND VIEWER_DEB_COMPONENTS model_viewer)
endif()
set(CPACK_COMPONENTS_ALL ${VIEWER_DEB_COMPONENTS})
foreach(component IN LISTS installed_components)
  string(TOUPPER ${component} upper)
  if(component IN_LIST VIEWER_DEB_COMPONENTS)
    set(CPACK_COMPONENT_${upper}_GROUP ${component})
  elseif(NOT component MATCHES "^(runtime|python|adapter_.*|runtime_.*)$")
    set(CPACK_COMPONENT_${upper}_GROUP dev)
    list(APPEND CPACK_COMPONENTS_ALL ${component})
  endif()
endforeach()

# Debian's changelog is compressed with gzip -9n: no name or time stamp, so
# the packages build the same every time.
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/debian/changelog
  OUTPUT_FILE ${changelog} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress packaging/debian/changelog")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
foreach(component IN LISTS VIEWER_DEB_COMPONENTS)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${VIEWER_DEB_${upper}} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME viewer-camera)
set(CPACK_PACKAGE_VERSION ${VIEWER_DEB_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed 73b6c03f maintainers <maintainers@users.noreply.c-seed-73b6c03f.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(summary "camera manipulation for OpenGL and other renderers")
set(about
  "A camera record per canvas, driven by pointer, touch, keys and code, with\n"
  "view and projection matrices for OpenGL, Vulkan, Direct3D, Metal and WebGPU\n"
  "clip spaces, rays through pixels, zoom at the pointer, and views as exact\n"
  "values and text. It never stores a non-finite value and allocates only when\n"
  "a record is made.")
string(CONCAT about ${about})

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VIEWER_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "${summary} - shared library\n${about}\n.\nThis package holds the shared camera library.")
# A shlibs file for the packages that link the libraries, and the ldconfig
# trigger Debian runs the cache update from (CPack's generated postinst and
# postrm call ldconfig as well).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${VIEWER_DEB_DEV})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "${summary} - development files\n${about}\n.\nThis package holds the C99 and C++17 headers, the static libraries, the\nCMake package ViewerCamera and the pkg-config file viewer-camera.pc.")
# The link names of the shared libraries point into the library packages of
# the same version.
if(BUILD_SHARED_LIBS)
  set(depends ${VIEWER_DEB_RUNTIME})
  foreach(component IN LISTS VIEWER_DEB_LIBRARIES)
    string(TOUPPER ${component} upper)
    list(APPEND depends ${VIEWER_DEB_${upper}})
  endforeach()
  list(TRANSFORM depends APPEND " (= ${VIEWER_DEB_VERSION})")
  list(JOIN depends ", " CPACK_DEBIAN_DEV_PACKAGE_DEPENDS)
  # dpkg-shlibdeps finds the libraries of this build the packages link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${PROJECT_BINARY_DIR}/camera ${PROJECT_BINARY_DIR}/xform ${PROJECT_BINARY_DIR}/adapters)
endif()
# An adapter's header includes its window system's; the headers come with
# that system's development package.
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "libglfw3-dev, libsdl2-dev")

# Each other library's package: its library and the trigger and shlibs file
# as for the runtime package; an adapter depends on the camera library it
# calls.
foreach(component IN LISTS VIEWER_DEB_LIBRARIES)
  string(TOUPPER ${component} upper)
  string(REGEX REPLACE "^(adapter|runtime)_" "" name ${component})
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${VIEWER_DEB_${upper}})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION libs)
  if(component MATCHES "^adapter_")
    set(CPACK_DEBIAN_${upper}_DESCRIPTION
      "${summary} - ${name} adapter\n${about}\n.\nThis package holds the shared library that drives a camera record from a\n${name} window's events.")
    set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "${VIEWER_DEB_RUNTIME} (>= ${VIEWER_DEB_VERSION})")
  else()
    set(CPACK_DEBIAN_${upper}_DESCRIPTION
      "${summary} - ${name} library\n${about}\n.\nThis package holds the shared transformation library (the 3-vector and\n4 x 4 matrix helpers the camera library is built on) for programs that\ncall it themselves.")
  endif()
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endforeach()

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${VIEWER_DEB_PYTHON})
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "${summary} - Python 3 package\n${about}\n.\nThis package holds the Python 3 package viewer_camera: a Camera class, its\nmatrices as numpy arrays, batched projection and rays, views as immutable\nvalues, type stubs, and event glue for pyglet and Qt windows.")
# The event glue imports its toolkit when it is imported itself.
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-pyglet, python3-pyqt6 | python3-pyqt5")
# The module is built for one Python version; numpy it imports at run time.
# With BUILD_SHARED_LIBS it links the shared libraries built beside it, which
# dpkg-shlibdeps is shown where to find and the runtime package provides.
if(VIEWER_PYTHON)
  math(EXPR next_minor "${Python_VERSION_MINOR} + 1")
  set(depends "python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}~)"
    "python3 (<< ${Python_VERSION_MAJOR}.${next_minor})" python3-numpy)
  if(BUILD_SHARED_LIBS)
    list(APPEND depends "${VIEWER_DEB_RUNTIME} (= ${VIEWER_DEB_VERSION})")
  endif()
  list(JOIN depends ", " CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS)
endif()

set(CPACK_DEBIAN_MODEL_VIEWER_PACKAGE_NAME ${VIEWER_DEB_MODEL_VIEWER})
set(CPACK_DEBIAN_MODEL_VIEWER_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_MODEL_VIEWER_DESCRIPTION "viewer of 3D models: glTF, OBJ, STL, PLY, FBX, Collada and more\nA desktop program that opens the formats assimp reads, draws them with\nphysically based materials, textures and transparency in a studio light,\nand moves about them with the mouse and keys; bookmarks of views, pictures\nas PNG, and thumbnails for file managers.")
# It links the camera library and the GLFW adapter of this build.
if(BUILD_SHARED_LIBS AND TARGET model_viewer)
  set(CPACK_DEBIAN_MODEL_VIEWER_PACKAGE_DEPENDS
    "${VIEWER_DEB_RUNTIME} (= ${VIEWER_DEB_VERSION}), ${VIEWER_DEB_ADAPTER_GLFW} (= ${VIEWER_DEB_VERSION})")
endif()

include(CPack)
