# SPDX-License-Identifier: MIT
# The camera and transformation libraries as the installable package
# ViewerCamera: libraries, public headers, a CMake package and a pkg-config
# file. xform/ and camera/ each call viewer_package_library for their own
# library; everything else the package holds is declared here. Each library
# is also ViewerCamera::NAME in the build tree, so that a project that adds
# this one with add_subdirectory or FetchContent links the same names as one
# that finds the installed package. Install rules only with VIEWER_INSTALL.
#
# Static libraries by default. With BUILD_SHARED_LIBS the installed libraries
# are shared builds of the same sources (targets xform_shared and
# camera_shared, defined in every configuration for the tests that load them)
# that export only the functions their public header declares; without it,
# archives of them whose only global names are those functions (targets
# xform_hidden and camera_hidden). Either way a library carries its own
# copy of the package's libraries it builds on. The viewer and the unit
# tests keep linking the plain static libraries, whose internal routines
# the unit tests call.
#
# Install components, one Debian package each (cmake/ViewerDebian.cmake):
# runtime holds the shared camera library, runtime_xform the transformation
# library's, dev everything a program is built with.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VIEWER_PACKAGE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ViewerCamera)

# The libraries are C++ inside, with a C interface. A shared library records
# the C++ runtime it needs; a static one names it for its users, since a C
# program is linked by the C compiler, which does not add it. That holds in
# the build tree too: a C project that adds this one as a subdirectory links
# with the C compiler.
set(VIEWER_CXX_RUNTIME)
foreach(lib IN ITEMS stdc++ c++)
  if(lib IN_LIST CMAKE_CXX_IMPLICIT_LINK_LIBRARIES)
    set(VIEWER_CXX_RUNTIME ${lib})
    break()
  endif()
endforeach()

# The functions a public header declares: the words before "(" on the lines
# that start a declaration at the left margin.
function(viewer_declared_functions header out)
  file(STRINGS ${header} lines REGEX "^[A-Za-z].*[ *][A-Za-z_][A-Za-z0-9_]*\\(")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*\\(" name "${line}")
    string(REGEX REPLACE "\\($" "" name "${name}")
    list(APPEND names ${name})
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${header} declares no function to export")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The sources of the library target NAME and of the package's libraries it
# links, with full paths. A library of the package is built from them all,
# so that it carries its own hidden copy of the helpers it builds on: a
# program with functions of the same names (vecCross, mtxIdentity) links,
# and each side runs its own.
function(viewer_package_sources name out)
  get_property(package_libraries GLOBAL PROPERTY VIEWER_PACKAGE_LIBRARIES)
  get_target_property(links ${name} LINK_LIBRARIES)
  set(all)
  foreach(target IN LISTS name links)
    if(NOT target STREQUAL name AND NOT target IN_LIST package_libraries)
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${dir}/${source})
      endif()
      list(APPEND all ${source})
    endforeach()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The linker that places each group as a plain section in a relocatable link
# (GNU ld's --force-group-allocation), in VIEWER_GROUP_LINKER: CMAKE_LINKER
# where it takes the option, else GNU ld by its own name (beside Clang,
# CMake picks lld, which has no such option and links Clang's objects no
# differently), else empty.
function(viewer_find_group_linker)
  if(DEFINED VIEWER_GROUP_LINKER)
    return()
  endif()
  find_program(VIEWER_BFD_LINKER NAMES ld.bfd)
  mark_as_advanced(VIEWER_BFD_LINKER)
  set(found "")
  foreach(candidate IN ITEMS "${CMAKE_LINKER}" "${VIEWER_BFD_LINKER}")
    if(candidate)
      execute_process(COMMAND ${candidate} --help OUTPUT_VARIABLE help ERROR_QUIET)
      if(help MATCHES "--force-group-allocation")
        set(found ${candidate})
        break()
      endif()
    endif()
  endforeach()
  set(VIEWER_GROUP_LINKER "${found}" CACHE INTERNAL "relocatable linker of the hidden archives")
endfunction()

# viewer_hidden_static_library(NAME HEADER OUT)
# The static library NAME_hidden, file libviewer-NAME.a, built from NAME's
# sources and those of the package's libraries it links, whose only global
# names are the functions HEADER declares: the objects are linked into one
# (ld -r, each inline function's group placed as a plain section, so that
# none is shared with a program's copy) and every other name is made local
# (objcopy). Sets OUT to the target, or to NAME where the tools are not
# those of an ELF platform (Mach-O, PE, WebAssembly's wasm-ld, which has
# no -r of this kind) or no linker places groups so: that archive exposes
# its internal names.
function(viewer_hidden_static_library name header out)
  viewer_find_group_linker()
  if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" OR NOT CMAKE_OBJCOPY OR NOT VIEWER_GROUP_LINKER)
    set(${out} ${name} PARENT_SCOPE)
    return()
  endif()
  viewer_package_sources(${name} sources)
  set(objects ${name}_hidden_objects)
  add_library(${objects} OBJECT ${sources})
  target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR})
  # Machine code any compiler links, and that a program's shared library
  # (a Python module, a plug-in) may take in.
  set_target_properties(${objects} PROPERTIES
    INTERPROCEDURAL_OPTIMIZATION OFF POSITION_INDEPENDENT_CODE ON)

  viewer_declared_functions(${header} globals)
  list(JOIN globals "\n" globals)
  set(globals_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.globals)
  file(WRITE ${globals_file} "${globals}\n")
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}_hidden.o)
  add_custom_command(OUTPUT ${object}
    COMMAND ${VIEWER_GROUP_LINKER} -r --force-group-allocation -o ${object} $<TARGET_OBJECTS:${objects}>
    COMMAND ${CMAKE_OBJCOPY} --keep-global-symbols=${globals_file} ${object}
    DEPENDS ${objects} $<TARGET_OBJECTS:${objects}> ${globals_file}
    COMMENT "Keeping only the names of ${header} global in libviewer-${name}"
    COMMAND_EXPAND_LISTS VERBATIM)

  set(hidden ${name}_hidden)
  add_library(${hidden} STATIC ${object})
  set_target_properties(${hidden} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${hidden} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  get_target_property(links ${name} LINK_LIBRARIES)
  foreach(lib IN LISTS links)
    if(TARGET ${lib}_hidden)
      set(lib ${lib}_hidden)
    endif()
    target_link_libraries(${hidden} INTERFACE ${lib})
  endforeach()
  set(${out} ${hidden} PARENT_SCOPE)
endfunction()

# viewer_shared_library(NAME HEADER)
# The shared build NAME_shared of the static library target NAME, file
# libviewer-NAME.so, exporting only the functions HEADER declares.
function(viewer_shared_library name header)
  set(shared ${name}_shared)
  viewer_package_sources(${name} sources)
  get_target_property(links ${name} LINK_LIBRARIES)
  # Built when something needs it: the install, or the tests that load it.
  if(BUILD_SHARED_LIBS)
    add_library(${shared} SHARED ${sources})
  else()
    add_library(${shared} SHARED EXCLUDE_FROM_ALL ${sources})
  endif()
  target_include_directories(${shared} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  foreach(lib IN LISTS links)
    if(TARGET ${lib}_shared)
      set(lib ${lib}_shared)
    endif()
    target_link_libraries(${shared} PUBLIC ${lib})
  endforeach()

  # A version script keeps every other symbol (the internal routines, the
  # module state) local to the library.
  viewer_declared_functions(${header} VIEWER_EXPORTED_FUNCTIONS)
  list(JOIN VIEWER_EXPORTED_FUNCTIONS ";\n    " VIEWER_EXPORTED_FUNCTIONS)
  string(TOUPPER "VIEWER_${name}_${PROJECT_VERSION_MAJOR}" VIEWER_EXPORT_VERSION)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/exports.map.in ${map} @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  # -Bsymbolic-functions: the library's calls to its own entry points (camKey
  # to camReset, camCreate to camDestroy, the key table's function pointers)
  # bind to its own code when it is linked, not to whatever definition of the
  # same name comes first in the process: a program with a camReset of its
  # own, or a host that linked the static library and exports it, would
  # otherwise run half of a command in another copy with other records. It
  # covers every call between entry points, present and future, without a
  # hidden twin per function, and leaves the program's own calls alone.
  target_link_options(${shared} PRIVATE -Wl,--version-script=${map} -Wl,-Bsymbolic-functions)
  # Every symbol resolved at link time, except under the sanitizers: clang
  # leaves their runtime to the program that loads the library.
  if(NOT VIEWER_SANITIZE)
    target_link_options(${shared} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${shared} PROPERTIES
    LINK_DEPENDS ${map}
    OUTPUT_NAME viewer-${name}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()

# viewer_package_library(NAME HEADER header)
# Makes the library target NAME (or, with BUILD_SHARED_LIBS, its shared
# build) ViewerCamera::NAME, file libviewer-NAME, and installs it with its
# public header as include/NAME/header.
function(viewer_package_library name)
  cmake_parse_arguments(P "" "HEADER" "" ${ARGN})
  set(header ${CMAKE_CURRENT_SOURCE_DIR}/${P_HEADER})
  # A platform without shared libraries (the browser's) has only the archive.
  get_property(shared_supported GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS)
  if(shared_supported)
    viewer_shared_library(${name} ${header})
  endif()
  if(BUILD_SHARED_LIBS)
    set(installed ${name}_shared)
  else()
    viewer_hidden_static_library(${name} ${header} installed)
  endif()
  set_property(GLOBAL APPEND PROPERTY VIEWER_PACKAGE_LIBRARIES ${name})
  # Inside another project nothing links the build the unit tests use.
  if(NOT installed STREQUAL name AND NOT VIEWER_MAIN_PROJECT)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  if(NOT BUILD_SHARED_LIBS AND VIEWER_CXX_RUNTIME)
    target_link_libraries(${installed} INTERFACE ${VIEWER_CXX_RUNTIME})
  endif()
  # Under link-time optimisation GCC's objects hold only its intermediate
  # code, which no other compiler or GCC version can link: an installed
  # archive keeps machine code beside it. Without -flto the flag does nothing.
  if(installed STREQUAL name AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${installed} PRIVATE -ffat-lto-objects)
  endif()
  set_target_properties(${installed} PROPERTIES OUTPUT_NAME viewer-${name} EXPORT_NAME ${name})
  add_library(ViewerCamera::${name} ALIAS ${installed})
  if(NOT VIEWER_INSTALL)
    return()
  endif()
  # The camera library's shared build is component runtime, each other
  # library's runtime_NAME: one Debian package a soname.
  set(runtime runtime)
  if(NOT name STREQUAL "camera")
    set(runtime runtime_${name})
  endif()
  install(TARGETS ${installed} EXPORT ViewerCameraTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${runtime} NAMELINK_COMPONENT dev
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${runtime}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${name} COMPONENT dev)
endfunction()

if(NOT VIEWER_INSTALL)
  return()
endif()

install(EXPORT ViewerCameraTargets
  NAMESPACE ViewerCamera::
  DESTINATION ${VIEWER_PACKAGE_CMAKE_DIR}
  COMPONENT dev)
configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/ViewerCameraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ViewerCameraConfig.cmake
  INSTALL_DESTINATION ${VIEWER_PACKAGE_CMAKE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/ViewerCameraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/ViewerCameraConfig.cmake
  ${PROJECT_BINARY_DIR}/ViewerCameraConfigVersion.cmake
  DESTINATION ${VIEWER_PACKAGE_CMAKE_DIR}
  COMPONENT dev)

# pkg-config. Linking the static libraries needs libm and the C++ runtime.
set(VIEWER_PC_LIBS "-L\${libdir} -lviewer-camera -lviewer-xform")
set(VIEWER_PC_LIBS_PRIVATE "-lm")
if(VIEWER_CXX_RUNTIME)
  set(VIEWER_PC_LIBS_PRIVATE "-l${VIEWER_CXX_RUNTIME} -lm")
endif()
if(NOT BUILD_SHARED_LIBS)
  string(APPEND VIEWER_PC_LIBS " ${VIEWER_PC_LIBS_PRIVATE}")
  set(VIEWER_PC_LIBS_PRIVATE)
endif()
# The file names the prefix the install goes to, which `cmake --install
# --prefix` may change: everything else is filled in now, the prefix at
# install time.
foreach(dir IN ITEMS LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(VIEWER_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(VIEWER_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
set(VIEWER_PC_VERSION ${PROJECT_VERSION})
set(VIEWER_PC_PREFIX "@VIEWER_PC_PREFIX@")
configure_file(${PROJECT_SOURCE_DIR}/cmake/viewer-camera.pc.in
  ${PROJECT_BINARY_DIR}/viewer-camera.pc.in @ONLY)
install(CODE "
  set(VIEWER_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/viewer-camera.pc.in\"
    \"${PROJECT_BINARY_DIR}/viewer-camera.pc\" @ONLY)
" COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/viewer-camera.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT dev)
