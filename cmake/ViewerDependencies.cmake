# SPDX-License-Identifier: MIT
# What the parts of the build need from the system, looked for only when the
# option that builds the part is on:
#   VIEWER_BUILD_VIEWER  FLTK 1.3, OpenGL and GLU, X11 and XTest, libpng
#   BUILD_TESTING        GoogleTest and GoogleMock, pkg-config (the package test),
#                        glm (the matrices are checked against it)
#   VIEWER_BUILD_EXAMPLES  GLFW 3, libepoxy, assimp, stb, SDL2 (the examples, their tests and
#                        the window-system adapters' tests, and the model viewer's
#                        benchmark with the viewer's support code)
#   VIEWER_BENCH         Google Benchmark
#   VIEWER_PYTHON        Debian's own Python 3 with numpy, pybind11; pytest for the
#                        tests (pyglet for the example's)
# Their imported targets and variables serve every folder below the top.
# Whatever is missing stops the configure with one message, a line for each
# dependency: the Debian package that provides it and the option that does
# without it.

set(VIEWER_MISSING_DEPENDENCIES "")

# viewer_dependency_missing(WHAT DEBIAN_PACKAGES OPTION)
# The leading blanks keep CMake from wrapping the line.
macro(viewer_dependency_missing what packages option)
  string(APPEND VIEWER_MISSING_DEPENDENCIES
    "\n  ${what} not found: install ${packages}, or configure with -D${option}=OFF")
endmacro()

if(VIEWER_BUILD_VIEWER)
  # Debian's FLTKConfig.cmake refers to a fluid binary that is not installed;
  # finding the headers first makes FindFLTK take its plain search path instead.
  find_path(FLTK_INCLUDE_DIR FL/Fl.H)
  set(FLTK_SKIP_FLUID ON)
  set(FLTK_SKIP_FORMS ON)
  set(FLTK_SKIP_IMAGES ON)
  find_package(FLTK QUIET)
  if(NOT FLTK_FOUND)
    viewer_dependency_missing("FLTK 1.3" libfltk1.3-dev VIEWER_BUILD_VIEWER)
  endif()
  find_package(OpenGL QUIET COMPONENTS OpenGL GLX)
  if(NOT OPENGL_FOUND)
    viewer_dependency_missing("OpenGL" libgl-dev VIEWER_BUILD_VIEWER)
  endif()
  if(NOT OPENGL_GLU_FOUND)
    viewer_dependency_missing("GLU" libglu1-mesa-dev VIEWER_BUILD_VIEWER)
  endif()
  find_package(X11 QUIET)
  if(NOT X11_FOUND)
    viewer_dependency_missing("X11" libx11-dev VIEWER_BUILD_VIEWER)
  endif()
  if(NOT X11_Xtst_FOUND)
    viewer_dependency_missing("XTest" libxtst-dev VIEWER_BUILD_VIEWER)
  endif()
  find_package(PNG QUIET)
  if(NOT PNG_FOUND)
    viewer_dependency_missing("libpng" libpng-dev VIEWER_BUILD_VIEWER)
  endif()
endif()

if(BUILD_TESTING)
  find_package(GTest QUIET)
  if(NOT TARGET GTest::gtest)
    viewer_dependency_missing("GoogleTest" libgtest-dev BUILD_TESTING)
  endif()
  if(NOT TARGET GTest::gmock)
    viewer_dependency_missing("GoogleMock" libgmock-dev BUILD_TESTING)
  endif()
  find_package(PkgConfig QUIET)
  if(NOT PKG_CONFIG_FOUND)
    viewer_dependency_missing("pkg-config" pkg-config BUILD_TESTING)
  endif()
  find_package(glm CONFIG QUIET)
  if(NOT TARGET glm::glm)
    viewer_dependency_missing("glm" libglm-dev BUILD_TESTING)
  endif()
endif()

# The examples need the viewer's packages (FLTK, OpenGL, libpng), and the
# model viewer is tested and measured with its support code (its X driver
# and process helpers).
if(NOT VIEWER_BUILD_VIEWER)
  set(VIEWER_BUILD_EXAMPLES OFF)
endif()
if(VIEWER_BUILD_EXAMPLES)
  find_package(glfw3 3.3 CONFIG QUIET)
  if(NOT TARGET glfw)
    viewer_dependency_missing("GLFW 3" libglfw3-dev VIEWER_BUILD_EXAMPLES)
  endif()
  find_package(assimp CONFIG QUIET)
  if(NOT TARGET assimp::assimp)
    viewer_dependency_missing("assimp" libassimp-dev VIEWER_BUILD_EXAMPLES)
  endif()
  find_package(Threads REQUIRED)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
  endif()
  if(NOT TARGET PkgConfig::EPOXY)
    viewer_dependency_missing("libepoxy" "libepoxy-dev pkg-config" VIEWER_BUILD_EXAMPLES)
  endif()
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(STB QUIET IMPORTED_TARGET stb)
  endif()
  if(NOT TARGET PkgConfig::STB)
    viewer_dependency_missing("stb" "libstb-dev pkg-config" VIEWER_BUILD_EXAMPLES)
  endif()
  # The SDL2 adapter is tested with the examples.
  find_package(SDL2 2.0.18 CONFIG QUIET)
  if(NOT TARGET SDL2::SDL2)
    viewer_dependency_missing("SDL2" libsdl2-dev VIEWER_BUILD_EXAMPLES)
  endif()
endif()

if(VIEWER_BENCH AND NOT VIEWER_SANITIZE)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    viewer_dependency_missing("Google Benchmark" libbenchmark-dev VIEWER_BENCH)
  endif()
endif()

# The Python module is built for Debian's /usr/bin/python3 even when another
# Python comes first on the PATH: that is the one its package serves. A
# Python_EXECUTABLE given to the configure (pip's, by setup.py) is kept.
if(VIEWER_PYTHON)
  find_program(VIEWER_PYTHON_EXECUTABLE python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(VIEWER_PYTHON_EXECUTABLE AND NOT Python_EXECUTABLE)
    set(Python_EXECUTABLE ${VIEWER_PYTHON_EXECUTABLE})
  endif()
  find_package(Python 3 QUIET COMPONENTS Interpreter Development.Module)
  if(NOT Python_Development.Module_FOUND)
    viewer_dependency_missing("Python 3 headers" python3-dev VIEWER_PYTHON)
  endif()
  set(PYBIND11_FINDPYTHON ON)
  find_package(pybind11 CONFIG QUIET)
  if(NOT pybind11_FOUND)
    viewer_dependency_missing("pybind11" "pybind11-dev python3-pybind11" VIEWER_PYTHON)
  endif()
  set(python_modules numpy)
  if(BUILD_TESTING)
    list(APPEND python_modules pytest pyglet)
  endif()
  foreach(module IN LISTS python_modules)
    execute_process(COMMAND ${Python_EXECUTABLE} -c "import ${module}"
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
      viewer_dependency_missing("Python module ${module}" python3-${module} VIEWER_PYTHON)
    endif()
  endforeach()
endif()

if(VIEWER_MISSING_DEPENDENCIES)
  message(FATAL_ERROR "Missing dependencies:${VIEWER_MISSING_DEPENDENCIES}")
endif()
