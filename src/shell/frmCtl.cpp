/*
 * Sets up the fixed-size black panel window with its two buttons, forwards their clicks as the
 * window's own signals, and lets a handler veto closing.
 */
#include "shell/frmCtl.h"

#include <QCloseEvent>
#include <QPushButton>

frmCtl::frmCtl(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    // Below the slider frame, clear of every control the other folders place.
    m_command4 = new QPushButton(QStringLiteral("設定..."), this);
    m_command4->setObjectName(QStringLiteral("Command4"));
    m_command4->setAccessibleName(QStringLiteral("設定"));
    // In client pixels: this button spans x 230 to 287 and the next one 289 to 345, inside the
    // width of 353; both end at y 170 of 173.
    m_command4->setGeometry(230, 149, 57, 21);
    connect(m_command4, &QPushButton::clicked, this, &frmCtl::Command4_Click);

    m_command8 = new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this);
    m_command8->setObjectName(QStringLiteral("Command8"));
    m_command8->setAccessibleName(QStringLiteral("バージョン"));
    m_command8->setGeometry(289, 149, 56, 21);
    connect(m_command8, &QPushButton::clicked, this, &frmCtl::Command8_Click);
}

void frmCtl::closeEvent(QCloseEvent* event)
{
    // Without a handler every close request is accepted; ignoring the event keeps the window open.
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}
