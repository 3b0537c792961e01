// The companion operations on Qt: the program's own dialogs for digit
// settings, text and dates, Qt's file, folder and colour pickers, the real OS
// name, and the host of the .4SP ticket plug-ins (TicketPlugin, TicketPainter).
#pragma once

#include "companion/Companion.h"

#include <QString>

#include <functional>
#include <map>

class QtCompanion final : public Companion
{
public:
    int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                        int16_t& fillZero) override;
    int32_t Call_dlg110(QWidget* owner, int32_t mode, const QByteArray& text) override;
    int32_t Call_dlg111(QWidget* owner, SystemTimeRecord& systemTime) override;

    QByteArray Vo3FileDlg(QWidget* owner, int32_t flags, const QByteArray& filter,
                          const QByteArray& initialName, const QByteArray& title) override;
    QByteArray Vo3FolderDlg(QWidget* owner, const QByteArray& title) override;
    int32_t Vo3ChooseColor(QWidget* owner, uint32_t& colour,
                           CustomColorTable& customColors) override;

    QByteArray GetOsInfo() override;
    int32_t LenB_ASCII(const QByteArray& text) override;
    QByteArray MidB_ASCII(const QByteArray& text, int32_t start, int32_t length) override;

    int32_t VO4_GetPlgInfo(const QByteArray& path, PlgInfoRecord& info) override;
    int32_t VO4_SetPlgComment(const QByteArray& path, QWidget* textBox) override;
    int32_t VO4_SetCorpAddList(const QByteArray& path, QWidget* comboBox) override;
    int32_t VO4_DrawSeiriken(const QByteArray& path, QPaintDevice* dc, const QByteArray& stopName,
                             const QByteArray& date, const QByteArray& time, int32_t route,
                             int16_t ticketNumber, int16_t row, int16_t corpIndex) override;

    // Where the host says why a plug-in is refused, one line at a time;
    // standard error unless a test listens.
    using Report = std::function<void(const QString& line)>;
    void setReport(Report report) { m_report = std::move(report); }

private:
    void refused(const QString& path, const QString& why, bool always);
    void usable(const QString& path) { m_refusals.erase(path); }

    QString m_lastFolder; // where the next file picker opens
    Report m_report;
    std::map<QString, QString> m_refusals; // path -> the reason last reported
};
