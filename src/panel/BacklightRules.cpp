/*
 * Turns the options into what a backlight state shows, and error numbers into messages. The
 * lookups take the state as an index into the tables below, which list one option per state in the
 * order OFF, ON1, ON2. Nothing is cached, so each call sees the options as they are now.
 */
#include "panel/BacklightRules.h"

#include "core/Errors.h"
#include "settings/OptionModel.h"

#include <QFileInfo>

namespace backlight {

namespace {
constexpr Opt kColour[kStates] = {Opt::SeiriNumColor0, Opt::SeiriNumColor1, Opt::SeiriNumColor2};
constexpr Opt kUser[kStates] = {Opt::PanelUser0, Opt::PanelUser1, Opt::PanelUser2};
constexpr Opt kPath[kStates] = {Opt::PanelPath0, Opt::PanelPath1, Opt::PanelPath2};

void checkIndex(int index)
{
    if (index < 0 || index >= kStates)
        throw AppError(err::IndexOutOfRange);
}

// An error number outside these groups gets no detail, so its message ends after the number.
QString detailFor(int number)
{
    switch (number) {
    case err::OutOfMemory:
    case err::OutOfStack:
    case err::Internal:
        return QStringLiteral(
            "　内部的なエラーです。カルネへ報告してください。エラー場所：frmCtl.Option4_Click()");
    case err::FileNotFound:
    case err::PathFileAccess:
    case err::PathNotFound:
        return QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    case err::DeviceIo:
    case err::DeviceUnavailable:
        return QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    case err::InvalidPicture:
        return QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
    default:
        return QString();
    }
}
} // namespace

uint32_t labelColour(const OptionModel& options, int index)
{
    checkIndex(index);
    return options.colour(kColour[index]);
}

uint32_t selectedLabelColour(const OptionModel& options, int selected)
{
    // Tests the range itself, so -1 gives black instead of the exception labelColour would throw.
    return selected >= 0 && selected < kStates ? labelColour(options, selected) : 0;
}

PanelSource panelSourceFor(const OptionModel& options, int index)
{
    checkIndex(index);
    // Both options must be set: with PanelMode1 selected but PanelUser1 not, state 1 gets its
    // built-in picture even if PanelPath1 holds a path.
    if (!options.isSelected(Opt::PanelMode1) || !options.isSelected(kUser[index]))
        return {PanelSource::BuiltIn, QString()};
    const QString path = options.text(kPath[index]);
    // An empty path names no picture: keep the one shown.
    if (path.isEmpty() || !FileExists(path))
        return {PanelSource::Unchanged, QString()};
    return {PanelSource::UserFile, path};
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // QFileInfo follows symbolic links: a link to a folder counts as a folder, a dangling link as
    // missing.
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

Prompt failurePrompt(int number)
{
    return Prompt{QStringLiteral("エラーです。\n\nエラーコード：%1").arg(number) +
                      detailFor(number),
                  QStringLiteral("エラー"), PromptButtons::Ok, PromptIcon::Critical};
}

} // namespace backlight
