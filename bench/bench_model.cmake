# Benchmarks of the attenuation model (included by bench/CMakeLists.txt).
add_executable(bench_model ${CMAKE_CURRENT_LIST_DIR}/bench_model.cpp)
target_link_libraries(bench_model PRIVATE quorvane_model benchmark::benchmark)
