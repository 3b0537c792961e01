// Test entry for tests of Qt Gui code without widgets: a QGuiApplication on
// the offscreen platform, as the program's own image reading runs under one.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
