# The stop-name strip: glyph rules, layout and scroll steps as logic; the
# control and the operation panel's slider frame as widgets.
vanta_logic_library(vanta_glyph_logic
  Glyph16.h
  GlyphRules.h GlyphRules.cpp
  GlyphRenderer.h GlyphRenderer.cpp
  ChimeiLayout.h ChimeiLayout.cpp
  ChimeiStrip.h ChimeiStrip.cpp
  ScrollState.h ScrollState.cpp)
target_link_libraries(vanta_glyph_logic PUBLIC vanta_text_logic PRIVATE PkgConfig::FREETYPE)

vanta_ui_library(vanta_chimei_ui
  ChimeiCtl_B.h ChimeiCtl_B.cpp
  ScrollSliders.h ScrollSliders.cpp)
target_link_libraries(vanta_chimei_ui PUBLIC vanta_glyph_logic vanta_text_logic)
