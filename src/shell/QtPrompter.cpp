/*
 * Shows a Prompt as a modal Qt message box, waits for the answer and translates the pressed button
 * into a PromptAnswer. The buttons are added by hand with their own labels and object names. The
 * parent is chosen anew for each call.
 */
#include "shell/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

PromptAnswer QtPrompter::ask(const Prompt& prompt)
{
    // Over the dialog in front when one is open (the options), so that the
    // message stands beside what caused it.
    QWidget* modal = QApplication::activeModalWidget();
    // m_parent is a QPointer and turns null once its widget is destroyed; the box then opens
    // without a parent.
    QMessageBox box(modal ? modal : m_parent.data());
    box.setWindowTitle(prompt.caption);
    box.setText(prompt.text);
    switch (prompt.icon) {
    case PromptIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case PromptIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    if (prompt.buttons == PromptButtons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        yes->setObjectName(QStringLiteral("promptYes"));
        no->setObjectName(QStringLiteral("promptNo"));
        box.setDefaultButton(yes);
        // Escape and the window's close button count as No.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? PromptAnswer::Yes : PromptAnswer::No;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("promptOk"));
    box.exec();
    // With a single button, however the box is closed the answer is Ok.
    return PromptAnswer::Ok;
}
