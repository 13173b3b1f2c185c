# Benchmark of quorvane-plots' recomputations (included by bench/CMakeLists.txt):
# what one keystroke in a tab's field costs. Needs a QApplication:
# quorvane_benchmain provides main (offscreen unless QT_QPA_PLATFORM says
# otherwise).
add_executable(bench_plots ${CMAKE_CURRENT_LIST_DIR}/bench_plots.cpp)
target_link_libraries(bench_plots PRIVATE quorvane_plots quorvane_benchmain)
