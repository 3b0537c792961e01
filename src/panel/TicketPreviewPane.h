// The ticket preview on the operation panel: the caption, the toggle Check4
// ">>"/"<<" that widens the panel over the preview, the picture
// picSeirikenPrev that the plug-in draws the ticket into at every stop (with
// its pop-up menu "コピー(&C)"), and the company list Combo1. It is the
// TicketPreview that DispData draws through and the PlginPreview that
// SetPlgin sizes and fills.
#pragma once

#include "fare/TicketPreview.h"
#include "panel/SetPlgin.h"

#include <QImage>
#include <QObject>
#include <QPushButton>
#include <QWidget>

class Companion;
class QAction;
class QComboBox;
class QLabel;
class QMenu;

// picSeirikenPrev: white, no border, keeps its drawing, sized to its picture.
class TicketPicture final : public QWidget
{
    Q_OBJECT
public:
    explicit TicketPicture(QWidget* parent = nullptr);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // A new white picture of that size; the widget takes its size.
    void setPictureSize(const QSize& size);
    void clear();

    QSize sizeHint() const override { return m_image.size(); }

signals:
    void rightPressed(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_image;
};

// Check4: a graphical toggle button, tall and narrow at the panel's right
// edge, its caption's characters one under the other.
class PreviewToggle final : public QPushButton
{
    Q_OBJECT
public:
    explicit PreviewToggle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TicketPreviewPane final : public QObject, public TicketPreview, public PlginPreview
{
    Q_OBJECT
public:
    // Builds the controls onto panel (frmCtl), whose window it widens.
    TicketPreviewPane(QWidget& panel, Companion& companion);

    // TicketPreview
    void clearPreview() override;
    void drawPreview(const TicketDraw& draw) override;

    // PlginPreview
    void setPreviewSize(int width, int height) override;
    QWidget* companyList() override;
    void clearCompanyList() override;
    void setBeforeDraw(std::function<void(const QString& path)> hook) override;

    // PreviewOpen: Check4's state; a change opens or closes the pane.
    bool previewOpen() const;
    void setPreviewOpen(bool open);

    PreviewToggle* Check4() const { return m_check4; }
    TicketPicture* picSeirikenPrev() const { return m_picture; }
    QComboBox* Combo1() const { return m_combo1; }
    QMenu* MnuHide() const { return m_menu; }
    QAction* MnuHideCopy() const { return m_copy; }

    void Check4_Click();
    void MnuHideCopy_Click();

private:
    void showPreviewControls(bool shown);
    QWidget& m_panel;
    Companion& m_companion;
    QLabel* m_caption;
    PreviewToggle* m_check4;
    TicketPicture* m_picture;
    QComboBox* m_combo1;
    QMenu* m_menu;
    QAction* m_copy;
    std::function<void(const QString& path)> m_beforeDraw;
};
