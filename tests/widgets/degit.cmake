vanta_add_test(degit_tests SOURCES DegitFormatTest.cpp LIBS vanta_degit_logic)
vanta_add_test(degit_ui_tests SOURCES DegitPaintTest.cpp DegitSettingsFlowTest.cpp
  LIBS vanta_degit_ui vanta_companion_logic WIDGETS)
