# Benchmark of the graph panel's polar view (included by bench/CMakeLists.txt).
# Needs a QApplication: quorvane_benchmain provides main (offscreen unless
# QT_QPA_PLATFORM says otherwise).
add_executable(bench_polar ${CMAKE_CURRENT_LIST_DIR}/bench_polar.cpp)
target_link_libraries(bench_polar PRIVATE quorvane_graphpanel quorvane_benchmain)
