# Benchmarks of the graph panel's painting (included by bench/CMakeLists.txt).
# Needs a QApplication: run with QT_QPA_PLATFORM=offscreen (main sets it
# when it is unset).
add_executable(bench_graphpanel ${CMAKE_CURRENT_LIST_DIR}/bench_graphpanel.cpp)
target_link_libraries(bench_graphpanel PRIVATE quorvane_graphpanel benchmark::benchmark)
