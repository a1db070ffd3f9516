# The game itself starts, runs frames and exits cleanly: headless, and in a window
# through SDL's offscreen driver (Mesa renders through EGL; no X server needed).
# Each run keeps its stored settings in the build folder, never in the user's data folder.
set(SMOKE_DATA ${CMAKE_BINARY_DIR}/smoke-settings.db)
add_test(NAME smoke.headless_frames COMMAND downhill --headless --frames 30 --assets ${GAME_ASSET_DIR} --data ${SMOKE_DATA})
add_test(NAME smoke.window_offscreen COMMAND downhill --frames 10 --assets ${GAME_ASSET_DIR} --data ${SMOKE_DATA}-window)
add_test(NAME smoke.window_offscreen_gles
    COMMAND downhill --gles --frames 10 --assets ${GAME_ASSET_DIR} --data ${SMOKE_DATA}-gles)
add_test(NAME smoke.bad_option_is_refused COMMAND downhill --frames zero)
set_tests_properties(smoke.bad_option_is_refused PROPERTIES WILL_FAIL TRUE)
set_tests_properties(smoke.window_offscreen smoke.window_offscreen_gles PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
    LABELS rendered)
set_tests_properties(smoke.headless_frames PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
