// The boundary to the companion library: pickers, the program's own dialogs,
// the OS name, byte functions on Shift-JIS and the ticket plug-in host.
// Every text crosses as Shift-JIS bytes; 16-bit values keep their width.
// Implemented by QtCompanion (companion/QtCompanion.h).
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

class QPaintDevice;
class QWidget;

// SYSTEMTIME: eight little-endian 16-bit fields, year first.
using SystemTimeRecord = std::array<uint8_t, 16>;
// 16 custom colours the picker shows, plus one more the caller keeps with them.
using CustomColorTable = std::array<uint32_t, 17>;
using PlgInfoRecord = std::array<int32_t, 14>;

class Companion
{
public:
    virtual ~Companion() = default;

    // Digit settings of one cell with keta cells. The three values are in/out;
    // 1 = confirmed.
    virtual int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                                int16_t& fillZero) = 0;
    // Shows text (CR LF-ended lines) until closed.
    virtual int32_t Call_dlg110(QWidget* owner, int32_t mode, const QByteArray& text) = 0;
    // Date picker; fills year, month, day of week and day. Non-zero = chosen.
    virtual int32_t Call_dlg111(QWidget* owner, SystemTimeRecord& systemTime) = 0;

    // filter: description NUL pattern NUL pairs, then one more NUL.
    // Returns the chosen path, or "" when cancelled.
    virtual QByteArray Vo3FileDlg(QWidget* owner, int32_t flags, const QByteArray& filter,
                                  const QByteArray& initialName, const QByteArray& title) = 0;
    // The chosen folder, or "" when cancelled.
    virtual QByteArray Vo3FolderDlg(QWidget* owner, const QByteArray& title) = 0;
    // colour is 0x00BBGGRR. Non-zero = chosen; nothing changes on cancel.
    virtual int32_t Vo3ChooseColor(QWidget* owner, uint32_t& colour,
                                   CustomColorTable& customColors) = 0;

    virtual QByteArray GetOsInfo() = 0;
    virtual int32_t LenB_ASCII(const QByteArray& text) = 0;
    // start is 1-based; fewer bytes at the end, none beyond.
    virtual QByteArray MidB_ASCII(const QByteArray& text, int32_t start, int32_t length) = 0;

    // 0 = not a usable plug-in.
    virtual int32_t VO4_GetPlgInfo(const QByteArray& path, PlgInfoRecord& info) = 0;
    virtual int32_t VO4_SetPlgComment(const QByteArray& path, QWidget* textBox) = 0;
    virtual int32_t VO4_SetCorpAddList(const QByteArray& path, QWidget* comboBox) = 0;
    virtual int32_t VO4_DrawSeiriken(const QByteArray& path, QPaintDevice* dc,
                                     const QByteArray& stopName, const QByteArray& date,
                                     const QByteArray& time, int32_t route, int16_t ticketNumber,
                                     int16_t row, int16_t corpIndex) = 0;
};
