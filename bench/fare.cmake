add_executable(fare_bench FareDispData.cpp)
vanta_target_setup(fare_bench)
target_link_libraries(fare_bench PRIVATE vanta_fare_logic benchmark::benchmark)
