# The graph panel's paint side by side with QCustomPlot 2.1 drawing the same
# curves (included by bench/CMakeLists.txt). Built only where Debian's
# libqcustomplot-dev (its Qt 6 build) is installed.
# Its package links Qt's print support, which must be found first.
find_package(Qt6 QUIET COMPONENTS PrintSupport)
if(Qt6PrintSupport_FOUND)
  find_package(QCustomPlotQt6 QUIET)
endif()
if(QCustomPlotQt6_FOUND)
  add_executable(bench_peer ${CMAKE_CURRENT_LIST_DIR}/bench_peer.cpp)
  target_link_libraries(bench_peer PRIVATE quorvane_graphpanel quorvane_benchmain QCustomPlotQt6::QCustomPlotQt6)
else()
  message(STATUS "QCustomPlot (Qt 6) not found: bench_peer is not built")
endif()
