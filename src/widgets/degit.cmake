# The seven-segment digit cell: rules in a logic library, painting on top.
vanta_logic_library(vanta_degit_logic
  DegitFormat.h DegitFormat.cpp)

vanta_ui_library(vanta_degit_ui
  Q_Degit.h Q_Degit.cpp
  DegitSettingsFlow.h DegitSettingsFlow.cpp)
target_link_libraries(vanta_degit_ui PUBLIC vanta_degit_logic vanta_companion_logic)
