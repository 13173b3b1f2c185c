# Benchmarks of the graph panel's painting (included by bench/CMakeLists.txt).
# Needs a QApplication: quorvane_benchmain provides main (offscreen unless
# QT_QPA_PLATFORM says otherwise).
add_executable(bench_graphpanel ${CMAKE_CURRENT_LIST_DIR}/bench_graphpanel.cpp)
target_link_libraries(bench_graphpanel PRIVATE quorvane_graphpanel quorvane_benchmain)
