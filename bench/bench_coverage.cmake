# Benchmarks of the coverage raster build (included by bench/CMakeLists.txt).
# Needs a QApplication: run with QT_QPA_PLATFORM=offscreen (main sets it
# when it is unset).
add_executable(bench_coverage ${CMAKE_CURRENT_LIST_DIR}/bench_coverage.cpp)
target_link_libraries(bench_coverage PRIVATE quorvane_graphpanel benchmark::benchmark)
