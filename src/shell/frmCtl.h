// frmCtl: the operation panel (集中操作盤). One window; the controls of each
// subsystem are built by that subsystem's folder onto it. This class holds the
// window itself, the settings and version buttons, and the close request.
#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

class frmCtl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 353;
    static constexpr int kClientHeight = 173;

    explicit frmCtl(QWidget* parent = nullptr);

    QPushButton* Command4() const { return m_command4; }
    QPushButton* Command8() const { return m_command8; }

    // Asked on every close request; returning false cancels the close.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

signals:
    void Command4_Click();
    void Command8_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_command4;
    QPushButton* m_command8;
    std::function<bool()> m_closeHandler;
};
