// Test double of Companion: records every call and answers as the test sets.
// The byte functions compute the real answer on Shift-JIS.
#pragma once

#include "companion/Companion.h"
#include "text/Sjis.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Stands in for the dialogs and plug-in calls: a test sets the answer fields, runs the code under
// test, then reads back what was passed in. Most operations append their name to calls, which
// shows their order across the object; Call_dlg100 keeps its own list instead, and the two byte
// functions leave no record. The last... fields hold only the latest call and are shared by
// several operations, so read them before the next one overwrites them. An unset optional answer
// means cancelled, not found or unchanged.
class FakeCompanion final : public Companion
{
public:
    // Holds the three settings by value, because the references given to Call_dlg100 may be
    // overwritten later in the same call.
    struct Dlg100Call
    {
        QWidget* owner;
        int16_t keta, zeroMode, shift, fillZero; // as passed in
    };
    struct DlgChoice
    {
        int16_t zeroMode, shift, fillZero;
    };

    // Records the incoming values first, then runs the hook, and only then writes the answer, so a
    // hook still sees the caller's variables as they were passed.
    int32_t Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                        int16_t& fillZero) override
    {
        dlg100Calls.push_back({owner, keta, zeroMode, shift, fillZero});
        if (onDlg100)
            onDlg100();
        // Independent of dlg100Result: a test can return 0 and still change the three values.
        if (dlg100Leaves) {
            zeroMode = dlg100Leaves->zeroMode;
            shift = dlg100Leaves->shift;
            fillZero = dlg100Leaves->fillZero;
        }
        return dlg100Result;
    }
    int32_t Call_dlg110(QWidget* owner, int32_t mode, const QByteArray& text) override
    {
        calls << QStringLiteral("Call_dlg110");
        // Runs before the owner, mode and text are stored, so a hook finds the new name in calls
        // but the other fields still from an earlier call.
        if (onDlg110)
            onDlg110();
        lastOwner = owner;
        dlg110Mode = mode;
        dlg110Text = text;
        return 1;
    }
    // The result follows from dlg111Leaves: 1 with the record overwritten when it is set, 0 with
    // the caller's record untouched when it is not.
    int32_t Call_dlg111(QWidget* owner, SystemTimeRecord& systemTime) override
    {
        calls << QStringLiteral("Call_dlg111");
        lastOwner = owner;
        if (dlg111Leaves)
            systemTime = *dlg111Leaves;
        return dlg111Leaves ? 1 : 0;
    }
    QByteArray Vo3FileDlg(QWidget* owner, int32_t flags, const QByteArray& filter,
                          const QByteArray& initialName, const QByteArray& title) override
    {
        calls << QStringLiteral("Vo3FileDlg");
        lastOwner = owner;
        fileFlags = flags;
        fileFilter = filter;
        fileInitialName = initialName;
        lastTitle = title;
        return fileAnswer;
    }
    QByteArray Vo3FolderDlg(QWidget* owner, const QByteArray& title) override
    {
        calls << QStringLiteral("Vo3FolderDlg");
        lastOwner = owner;
        lastTitle = title;
        return folderAnswer;
    }
    int32_t Vo3ChooseColor(QWidget* owner, uint32_t& colour,
                           CustomColorTable& customColors) override
    {
        calls << QStringLiteral("Vo3ChooseColor");
        lastOwner = owner;
        // Saved before the answer replaces it, as colour is both input and output.
        colourGiven = colour;
        // Cancelling returns before either argument is written, so customColorsAnswer has no
        // effect unless colourAnswer is set too.
        if (!colourAnswer)
            return 0;
        colour = *colourAnswer;
        if (customColorsAnswer)
            customColors = *customColorsAnswer;
        return 1;
    }
    QByteArray GetOsInfo() override
    {
        calls << QStringLiteral("GetOsInfo");
        return osInfo;
    }
    // The leading :: selects the free function from the text code. Without it the name would find
    // this member and call itself without end.
    int32_t LenB_ASCII(const QByteArray& text) override { return ::LenB_ASCII(text); }
    QByteArray MidB_ASCII(const QByteArray& text, int32_t start, int32_t length) override
    {
        return ::MidB_ASCII(text, start, length);
    }
    // Fills the record and returns 1 only when plgInfo is set; otherwise info keeps what the
    // caller put there.
    int32_t VO4_GetPlgInfo(const QByteArray& path, PlgInfoRecord& info) override
    {
        calls << QStringLiteral("VO4_GetPlgInfo");
        lastPath = path;
        if (plgInfo)
            info = *plgInfo;
        return plgInfo ? 1 : 0;
    }
    // The text box is only noted in lastOwner and its content is left alone.
    int32_t VO4_SetPlgComment(const QByteArray& path, QWidget* textBox) override
    {
        calls << QStringLiteral("VO4_SetPlgComment");
        lastPath = path;
        lastOwner = textBox;
        return 0;
    }
    int32_t VO4_SetCorpAddList(const QByteArray& path, QWidget* comboBox) override
    {
        calls << QStringLiteral("VO4_SetCorpAddList");
        lastPath = path;
        lastOwner = comboBox;
        return 0;
    }
    // The byte arrays stay valid after the call, but dc is a plain pointer that is not owned, so
    // use it only while the device lives.
    struct DrawCall
    {
        QByteArray path;
        QPaintDevice* dc;
        QByteArray stopName, date, time;
        int32_t route;
        int16_t ticketNumber, row, corpIndex;
    };
    int32_t VO4_DrawSeiriken(const QByteArray& path, QPaintDevice* dc, const QByteArray& stopName,
                             const QByteArray& date, const QByteArray& time, int32_t route,
                             int16_t ticketNumber, int16_t row, int16_t corpIndex) override
    {
        calls << QStringLiteral("VO4_DrawSeiriken");
        // The values fill DrawCall by position. stopName, date and time share one type, as do the
        // last three numbers, so a swapped order would compile and record wrong data.
        drawCalls.push_back({path, dc, stopName, date, time, route, ticketNumber, row, corpIndex});
        return 0;
    }

    // Call_dlg100
    std::vector<Dlg100Call> dlg100Calls;
    std::optional<DlgChoice> dlg100Leaves; // unset: the three come back unchanged
    // Returned whether or not dlg100Leaves is set.
    int32_t dlg100Result = 1;
    std::function<void()> onDlg100; // lets a test look at the state while it is open

    // the other operations
    QStringList calls;
    QWidget* lastOwner = nullptr;
    QByteArray lastTitle, lastPath;
    int32_t dlg110Mode = 0;
    QByteArray dlg110Text;
    std::function<void()> onDlg110;               // lets a test look at the state while it is open
    std::optional<SystemTimeRecord> dlg111Leaves; // unset: cancelled
    // Starts at -1 so that a call passing 0 can be told from no call.
    int32_t fileFlags = -1;
    // The first two are recorded from the caller; the last two are what the file and folder
    // dialogs return, empty unless a test fills them.
    QByteArray fileFilter, fileInitialName, fileAnswer, folderAnswer;
    uint32_t colourGiven = 0;
    std::optional<uint32_t> colourAnswer; // unset: cancelled
    std::optional<CustomColorTable> customColorsAnswer;
    QByteArray osInfo = "Debian GNU/Linux 12 (bookworm)";
    std::optional<PlgInfoRecord> plgInfo; // unset: not a plug-in
    std::vector<DrawCall> drawCalls;
};
