# Benchmark of the graph panel's polar view (included by bench/CMakeLists.txt).
# Needs a QApplication: run with QT_QPA_PLATFORM=offscreen (main sets it
# when it is unset).
add_executable(bench_polar ${CMAKE_CURRENT_LIST_DIR}/bench_polar.cpp)
target_link_libraries(bench_polar PRIVATE quorvane_graphpanel benchmark::benchmark)
