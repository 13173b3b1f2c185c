# Finds what the Python package needs: Debian's own python3 (never another
# python3 that comes first on PATH, such as a pyenv one) with its
# development files, and pybind11's headers. Sets QUORVANE_PYTHON_FOUND, and
# QUORVANE_PYTHON_INSTALL_DIR: where the prefix's python3 looks for packages
# (lib/python3/dist-packages under /usr, Debian's folder for its own python3;
# lib/python3.X/dist-packages under /usr/local; lib/python3.X/site-packages
# under any other prefix).
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The python3 the package is built for")
endif()
find_package(Python3 QUIET COMPONENTS Interpreter Development.Module)
# Only the headers: the module is built with CMake's own FindPython3, so
# pybind11 must not look for a Python of its own.
set(PYBIND11_NOPYTHON ON)
find_package(pybind11 CONFIG QUIET)
set(QUORVANE_PYTHON_FOUND OFF)
if(Python3_FOUND AND Python3_Development.Module_FOUND AND TARGET pybind11::headers)
  set(QUORVANE_PYTHON_FOUND ON)
endif()
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(_python_dir lib/python3/dist-packages)
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
  set(_python_dir lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/dist-packages)
else()
  set(_python_dir lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/site-packages)
endif()
set(QUORVANE_PYTHON_INSTALL_DIR ${_python_dir})
