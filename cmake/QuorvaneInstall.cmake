# Install rules, the CMake package and the Debian package. Everything goes
# under CMAKE_INSTALL_PREFIX, in the GNUInstallDirs layout:
#   bin/                                   the programs
#   lib/…/libquorvane_*.a                  the libraries (static, position-independent)
#   include/quorvane/<folder>/…            the public headers, by their folder in the tree
#   lib/…/cmake/Quorvane/                  QuorvaneConfig.cmake and its targets
#   <Qt's plugin folder below the prefix>/designer/   the Designer plugin
#   share/applications, share/icons/hicolor, share/metainfo
#
# Headers name each other from the tree's root ("model/p676.h",
# "platform/canvas.h"). Installed, that root is include/quorvane, which the
# exported targets put on the include path: the same includes resolve in the
# build and installed, and the headers stay inside a folder of their own.
include(CMakePackageConfigHelpers)

set(QUORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvane)
set(QUORVANE_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/quorvane)

# quorvane_install_library(<target> <exported name> <export set> <header folders...>)
# The model goes in the export set "Model", which needs no Qt; everything
# with Qt in "Widgets".
function(quorvane_install_library target name set)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  install(TARGETS ${target} EXPORT Quorvane${set}Targets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  foreach(folder IN LISTS ARGN)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${QUORVANE_INCLUDE_DIR}/${folder}
            COMPONENT development FILES_MATCHING PATTERN "*.h")
  endforeach()
endfunction()

quorvane_install_library(quorvane_model Model Model model)
# Needs no Qt; the numeric edit field links it.
quorvane_install_library(quorvane_text Text Model text)
# The panel's pure arithmetic needs no Qt either; its headers are installed
# with the panel's folder, of which plot/ is a part.
quorvane_install_library(quorvane_plot Plot Model)
quorvane_install_library(quorvane_platform Platform Widgets platform)
quorvane_install_library(quorvane_numedit NumEdit Widgets controls/numedit)
quorvane_install_library(quorvane_graphpanel GraphPanel Widgets controls/graphpanel)

# The Qt modules the Widgets targets link, public or private (a static
# library's private links reach its users too): the package looks for those.
set(QUORVANE_QT_COMPONENTS Core Gui Widgets)
foreach(t quorvane_platform quorvane_numedit quorvane_graphpanel)
  get_target_property(_links ${t} LINK_LIBRARIES)
  get_target_property(_interface ${t} INTERFACE_LINK_LIBRARIES)
  string(REGEX MATCHALL "Qt6::[A-Za-z]+" _qt "${_links};${_interface}")
  foreach(q IN LISTS _qt)
    string(REPLACE "Qt6::" "" q ${q})
    list(APPEND QUORVANE_QT_COMPONENTS ${q})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES QUORVANE_QT_COMPONENTS)
string(REPLACE ";" " " QUORVANE_QT_COMPONENTS "${QUORVANE_QT_COMPONENTS}")

foreach(set Model Widgets)
  install(EXPORT Quorvane${set}Targets NAMESPACE Quorvane:: DESTINATION ${QUORVANE_CMAKE_DIR}
          COMPONENT development)
endforeach()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvaneConfig.cmake INSTALL_DESTINATION ${QUORVANE_CMAKE_DIR})
# 0.x: a new minor version may change the interfaces.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvaneConfig.cmake ${PROJECT_BINARY_DIR}/QuorvaneConfigVersion.cmake
        ${PROJECT_SOURCE_DIR}/cmake/modules/FindSLEEF.cmake
        DESTINATION ${QUORVANE_CMAKE_DIR} COMPONENT development)

# quorvane_install_program(<target> [DESKTOP <entry and icon name>] [METAINFO <AppStream id>])
# A program built in this configuration, with its desktop entry
# (data/<name>.desktop), its icons (data/icons/hicolor/*/apps/<name>.*) and
# its AppStream metadata (data/<id>.metainfo.xml).
function(quorvane_install_program target)
  cmake_parse_arguments(P "" "DESKTOP;METAINFO" "" ${ARGN})
  if(NOT QUORVANE_BUILD_PROGRAMS OR NOT TARGET ${target})
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  if(P_DESKTOP)
    install(FILES ${PROJECT_SOURCE_DIR}/data/${P_DESKTOP}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
            COMPONENT programs FILES_MATCHING PATTERN "${P_DESKTOP}.png" PATTERN "${P_DESKTOP}.svg")
  endif()
  if(P_METAINFO)
    configure_file(${PROJECT_SOURCE_DIR}/data/${P_METAINFO}.metainfo.xml
                   ${PROJECT_BINARY_DIR}/metainfo/${P_METAINFO}.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/metainfo/${P_METAINFO}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT programs)
  endif()
endfunction()

quorvane_install_program(quorvane DESKTOP quorvane METAINFO org.quorvane.quorvane)
quorvane_install_program(quorvane-cli)
# Its man page (made at build time, cli/CMakeLists.txt) and bash completion.
if(QUORVANE_BUILD_PROGRAMS AND TARGET quorvane-cli)
  if(TARGET quorvane-cli-man)
    install(FILES ${QUORVANE_CLI_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/data/bash-completion/quorvane-cli
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT programs)
endif()
quorvane_install_program(quorvane-plots DESKTOP quorvane-plots METAINFO org.quorvane.plots)

# The Designer plugin mirrors Qt's own layout below our prefix
# (lib/<multiarch>/qt6/plugins/designer on Debian), so an install to Qt's
# prefix (/usr, as the Debian package does) puts it where Designer looks.
# QUORVANE_INSTALL_DESIGNER_PLUGIN_INTO_QT installs it into the plugin folder
# of the Qt that built it instead, whatever the prefix.
option(QUORVANE_INSTALL_DESIGNER_PLUGIN_INTO_QT
       "Install the Qt Designer plugin into Qt's own plugin folder, outside the install prefix" OFF)
if(TARGET quorvane_designer)
  if(QUORVANE_INSTALL_DESIGNER_PLUGIN_INTO_QT)
    set(_plugin_dir ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/designer)
  else()
    set(_plugin_dir ${QT6_INSTALL_PLUGINS}/designer)
  endif()
  install(TARGETS quorvane_designer LIBRARY DESTINATION ${_plugin_dir} COMPONENT designer)
endif()

# The licence where Debian keeps it, and the documentation beside it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane
        RENAME copyright COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane
        COMPONENT programs)

include(cmake/QuorvanePackage.cmake)
