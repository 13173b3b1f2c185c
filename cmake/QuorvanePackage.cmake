# The Debian package: cpack -G DEB in a build folder configured with
# CMAKE_INSTALL_PREFIX=/usr (see README, "Packages"). One package holds every
# component: the programs, the libraries and headers, the Designer plugin.
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "The Quorvane developers <quorvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane computes the specific attenuation (dB/km) that oxygen and water vapour impose on a radio wave, with the line-by-line model of Recommendation ITU-R P.676, Annex 1: a window that recomputes on every keystroke, a command line, and Qt 6 controls (a numeric edit field and a plotting panel) with their CMake package and Qt Designer plugin.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Run-time dependencies come from the binaries themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The static libraries, headers and CMake package are for building against
# the controls: say what that needs too.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-base-dev, libsleef-dev, cmake")
# The Python package (in the same package, under /usr/lib/python3/dist-packages)
# needs NumPy; its xarray layer needs xarray and, for clusters, Dask.
if(QUORVANE_BUILD_PYTHON)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-numpy")
  string(APPEND CPACK_DEBIAN_PACKAGE_SUGGESTS ", python3-xarray, python3-dask, python3-distributed")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
