# Benchmarks of the coverage raster build (included by bench/CMakeLists.txt).
# Needs a QApplication: quorvane_benchmain provides main (offscreen unless
# QT_QPA_PLATFORM says otherwise).
add_executable(bench_coverage ${CMAKE_CURRENT_LIST_DIR}/bench_coverage.cpp)
target_link_libraries(bench_coverage PRIVATE quorvane_graphpanel quorvane_benchmain)
