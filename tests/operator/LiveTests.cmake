# The operator tests of live view and the main window: the real main window with the program's parts
# against the simulator, driven as an operator clicks and types.
kelo_test(kelo_operator_live_tests
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/app/GuiEnvironment.cpp
    ConnectionOperatorTest.cpp
    ConnectDialogOperatorTest.cpp
    FirmwareOperatorTest.cpp
    LiveViewTest.cpp
    MainWindowOperatorTest.cpp
  DEPS kelo_app_parts kelo_test_support kelo_sim_core
  GUI TIMEOUT 600)
add_dependencies(kelo_operator_live_tests kelo-recorder-sim H264_D1 KeloRes)

# The tiles' text on a screen of twice the pixel density: the same test, the screen scaled.
get_target_property(kelo_live_env kelo_operator_live_tests CROSSCOMPILING_EMULATOR)
if(kelo_live_env)
  add_test(NAME LiveViewTest.TheTilesTextReadsOnABrightAndADarkPicture.TwiceTheDensity
           COMMAND ${kelo_live_env} QT_SCALE_FACTOR=2 $<TARGET_FILE:kelo_operator_live_tests>
                   --gtest_filter=LiveViewTest.TheTilesTextReadsOnABrightAndADarkPicture)
  set_tests_properties(LiveViewTest.TheTilesTextReadsOnABrightAndADarkPicture.TwiceTheDensity PROPERTIES TIMEOUT 600)
endif()
