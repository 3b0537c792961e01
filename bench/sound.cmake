add_executable(sound_bench SoundLatency.cpp)
vanta_target_setup(sound_bench)
target_include_directories(sound_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/sound)
target_link_libraries(sound_bench PRIVATE vanta_sound_sdl PkgConfig::SDL2MIXER)
