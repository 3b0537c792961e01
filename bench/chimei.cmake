# Processor time and frame rate of the stop-name scroll; run by hand.
if(BUILD_TESTING)
  add_executable(chimei_scroll_bench ChimeiScrollBench.cpp)
  vanta_target_setup(chimei_scroll_bench)
  target_link_libraries(chimei_scroll_bench PRIVATE vanta_chimei_ui vanta_e2e_support)
endif()
