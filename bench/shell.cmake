add_executable(bare_window BareWindow.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
if(BUILD_TESTING)
  add_executable(startup_bench StartupBench.cpp)
  vanta_target_setup(startup_bench)
  target_link_libraries(startup_bench PRIVATE vanta_e2e_support)
  target_compile_definitions(startup_bench PRIVATE
    VANTA_EXE="$<TARGET_FILE:Vanta_000>" BARE_EXE="$<TARGET_FILE:bare_window>")
endif()

add_executable(panel_dispdata_bench PanelDispData.cpp)
vanta_target_setup(panel_dispdata_bench)
target_link_libraries(panel_dispdata_bench PRIVATE vanta_shell_ui benchmark::benchmark)
target_include_directories(panel_dispdata_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
