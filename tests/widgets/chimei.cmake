find_package(Qt6 REQUIRED COMPONENTS Test)
vanta_add_test(glyph_tests
  SOURCES GlyphRendererTest.cpp ChimeiLayoutTest.cpp ScrollStateTest.cpp
  LIBS vanta_glyph_logic)
vanta_add_test(chimei_widget_tests
  SOURCES ChimeiCtl_BTest.cpp ScrollSlidersTest.cpp
  LIBS vanta_chimei_ui Qt6::Test
  WIDGETS)
