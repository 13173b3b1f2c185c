# Benchmarks of the path attenuation (included by bench/CMakeLists.txt).
add_executable(bench_paths ${CMAKE_CURRENT_LIST_DIR}/bench_paths.cpp)
target_link_libraries(bench_paths PRIVATE quorvane_model benchmark::benchmark)
