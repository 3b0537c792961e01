add_executable(degit_bench DegitDraw.cpp)
vanta_target_setup(degit_bench)
target_link_libraries(degit_bench PRIVATE vanta_degit_ui benchmark::benchmark)
