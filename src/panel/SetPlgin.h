// Choosing and describing the ticket plug-in: SetPlgin asks the companion
// library what the plug-in prints, lists it, sizes the preview and fills the
// company list; the plug-in page's buttons (choose, clear, fixed date) act
// through the same targets. The options page implements PlginPage, the
// operation panel's preview (TicketPreviewPane) implements PlginPreview.
#pragma once

#include "companion/Companion.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class OptionModel;
class Prompter;
class QWidget;

// The options dialog's plug-in frame: the property list List1 and the
// remarks box txtPlginComment.
class PlginPage
{
public:
    virtual ~PlginPage() = default;
    // List1 cleared, then these lines in order.
    virtual void setPropertyLines(const QStringList& lines) = 0;
    // txtPlginComment, which the library writes the remarks into; null while
    // there is no such box.
    virtual QWidget* txtPlginComment() = 0;
    virtual void clearComment() = 0;
    // The window that owns the page's pickers and messages.
    virtual QWidget* owner() = 0;
};

// The operation panel's side: the preview picture and the company list.
class PlginPreview
{
public:
    virtual ~PlginPreview() = default;
    virtual void setPreviewSize(int width, int height) = 0;
    // Combo1, which the library adds the company names to.
    virtual QWidget* companyList() = 0;
    virtual void clearCompanyList() = 0;
    // Called with the plug-in path before every drawing of the preview.
    virtual void setBeforeDraw(std::function<void(const QString& path)> hook) = 0;
};

// List1's lines for a plug-in's record: six, ten with barcode support.
QStringList plgPropertyLines(const PlgInfoRecord& info);

// Label10's text for the date picker's record: "yyyy/mm/dd".
QString fixedDateText(const SystemTimeRecord& date);

class PlginSetup
{
public:
    PlginSetup(Companion& companion, Prompter& prompter, OptionModel& options, PlginPage& page,
               PlginPreview& preview);

    // 0 = rejected (nothing changed), non-zero = described. An empty path is rejected.
    int32_t SetPlgin(const QString& path);

    // Command1 "...": pick a .4SP file; on acceptance it becomes SeiriPlgPath,
    // on rejection a message; the company list is emptied either way.
    void Command1_Click();
    // Command11 (the cross): path, property list and remarks emptied.
    void Command11_Click();
    // Command7 "日付選択...": the picked date becomes SeiriFixedDate.
    void Command7_Click();

    // Before a stop's drawing: when the described plug-in's file has changed
    // on disk since, it is described again (size, company list, properties and
    // remarks), so that an edited plug-in shows whole at the next stop. A file
    // the library now refuses leaves everything as it was.
    void redescribeIfChanged(const QString& path);

    // What a file's metadata says about its content; never its bytes.
    struct FileStamp
    {
        bool exists = false;
        long long size = 0, inode = 0, modifiedNs = 0, changedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    Companion& m_companion;
    Prompter& m_prompter;
    OptionModel& m_options;
    PlginPage& m_page;
    PlginPreview& m_preview;
    QString m_describedPath; // the path of the last description, kept or refused
    FileStamp m_describedStamp;
};
