// Qt's own dialogs speak Japanese once the translations are installed.
#include "shell/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Translations, QtsOwnButtonsReadJapanese)
{
    ASSERT_TRUE(installJapaneseTranslations(*QApplication::instance()));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
}
