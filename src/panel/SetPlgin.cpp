// Describing the chosen ticket plug-in. See SetPlgin.h.
#include "panel/SetPlgin.h"

#include "core/Prompter.h"
#include "settings/OptionModel.h"
#include "text/Sjis.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// Positions in PlgInfoRecord, counted on from 1 to CorpCount = 13. The order is the record's
// layout: inserting or moving a name shifts the ones after it.
enum Field
{
    PrevWidth = 1,
    PrevHeight,
    CanDate,
    CanTime,
    CanRouteNo,
    CanStopName,
    CanBarcode,
    BarcodeCount,
    RouteMax,
    BarcodeRouteMode,
    StopRangeFrom,
    StopRangeTo,
    CorpCount
};

// Identifies the file's present state, so that two stamps differ when it was rewritten in place or
// replaced by another file. The times are in nanoseconds, to tell apart changes within one second.
// A file that cannot be examined gives the default stamp.
PlginSetup::FileStamp stampOf(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const auto ns = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    return {true, static_cast<long long>(st.st_size), static_cast<long long>(st.st_ino),
            ns(st.st_mtim), ns(st.st_ctim)};
}

QString can(int32_t flag)
{
    return flag == 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可");
}

} // namespace

QStringList plgPropertyLines(const PlgInfoRecord& info)
{
    const auto f = [&info](Field field) { return info[field]; };
    QStringList lines{
        QStringLiteral("日付の印字 ") + can(f(CanDate)),
        QStringLiteral("時刻の印字 ") + can(f(CanTime)),
        QStringLiteral("系統番号の印字 ") + can(f(CanRouteNo)),
        QStringLiteral("停名の印字 ") + can(f(CanStopName)),
        QStringLiteral("バーコード印字 ") + can(f(CanBarcode)),
    };
    // The barcode lines appear only for a plug-in that reports exactly 1 here, the same test can()
    // makes.
    if (f(CanBarcode) == 1) {
        lines << QStringLiteral("バーコード本数 ---> ") + QString::number(f(BarcodeCount))
              << QStringLiteral("バーコード系統方式 ") +
                     (f(BarcodeRouteMode) == 1 ? QStringLiteral("---> 連番式")
                                               : QStringLiteral("---> 系統番号＋往復フラグ"))
              << QStringLiteral("設定可能な系統範囲 ---> 1 ～ ") + QString::number(f(RouteMax))
              << QStringLiteral("停留所認識範囲 ---> ") + QString::number(f(StopRangeFrom)) +
                     QStringLiteral(" ～ ") + QString::number(f(StopRangeTo));
    }
    lines << QStringLiteral("社名切り替え:") +
                 (f(CorpCount) >= 1 ? QStringLiteral("---> 可能") : QStringLiteral("---> 不可"));
    return lines;
}

QString fixedDateText(const SystemTimeRecord& date)
{
    // Fields are 16-bit, low byte first: bytes E8 07 give 0x07E8 = 2024. Field 2 is passed over,
    // so fields 2024, 3, x, 5 become "2024/03/05".
    const auto field = [&date](int i) {
        return static_cast<uint16_t>(date[static_cast<size_t>(2 * i)] |
                                     date[static_cast<size_t>(2 * i + 1)] << 8);
    };
    return QStringLiteral("%1/%2/%3")
        .arg(field(0))
        .arg(field(1), 2, 10, QLatin1Char('0'))
        .arg(field(3), 2, 10, QLatin1Char('0'));
}

PlginSetup::PlginSetup(Companion& companion, Prompter& prompter, OptionModel& options,
                       PlginPage& page, PlginPreview& preview)
    : m_companion(companion), m_prompter(prompter), m_options(options), m_page(page),
      m_preview(preview)
{
    // The hook captures this, so it may run only while this object lives. It lets a plug-in file
    // changed on disk be described anew before it is drawn.
    m_preview.setBeforeDraw([this](const QString& path) { redescribeIfChanged(path); });
}

// Returns 1 when the plug-in was described, 0 for an empty path or a refused file; a refusal
// leaves the page and preview as they were. The option is not written here, and the company list
// is not emptied: callers that replace a description clear it first.
int32_t PlginSetup::SetPlgin(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QByteArray sjisPath = sjis::fromUnicode(path);
    // Taken before the plug-in is read: if the file changes during the read, the next comparison
    // sees a different stamp and describes it again.
    const FileStamp stamp = stampOf(path);
    PlgInfoRecord info{};
    if (m_companion.VO4_GetPlgInfo(sjisPath, info) == 0) {
        // The configured plug-in, refused at start-up, is still watched for.
        if (path == m_options.text(Opt::SeiriPlgPath)) {
            m_describedPath = path;
            m_describedStamp = stamp;
        }
        return 0;
    }
    m_describedPath = path;
    m_describedStamp = stamp;
    m_companion.VO4_SetPlgComment(sjisPath, m_page.txtPlginComment());
    m_page.setPropertyLines(plgPropertyLines(info));
    m_preview.setPreviewSize(info[PrevWidth], info[PrevHeight]);
    if (info[CorpCount] >= 1)
        m_companion.VO4_SetCorpAddList(sjisPath, m_preview.companyList());
    return 1;
}

void PlginSetup::Command1_Click()
{
    // Description NUL pattern NUL, then the closing NUL.
    static const QByteArray filter =
        sjis::fromUnicode(QStringLiteral("整理券プラグイン(*.4SP)")) + QByteArray("\0*.4SP\0\0", 8);
    const QByteArray chosen =
        m_companion.Vo3FileDlg(m_page.owner(), 0, filter, QByteArray(),
                               sjis::fromUnicode(QStringLiteral("プラグインの選択")));
    if (chosen.isEmpty())
        return;
    m_preview.clearCompanyList();
    const QString path = sjis::toUnicode(chosen);
    if (SetPlgin(path) != 0) {
        // Stored only after success, so a refused file leaves the configured path in place.
        m_options.setText(Opt::SeiriPlgPath, path);
        return;
    }
    m_prompter.ask(Prompt{QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"),
                          QStringLiteral("プラグインロードエラー"), PromptButtons::Ok,
                          PromptIcon::Critical});
}

// Acts only on the path last remembered by SetPlgin, and costs one stat call when the file is
// unchanged.
void PlginSetup::redescribeIfChanged(const QString& path)
{
    if (path.isEmpty() || path != m_describedPath)
        return;
    const FileStamp now = stampOf(path);
    if (now == m_describedStamp)
        return;
    // Kept even if the probe below fails, so a refused file is not probed again until its stamp
    // next changes.
    m_describedStamp = now;
    PlgInfoRecord probe{};
    // Probed before anything is cleared: a file that is only half written, and so refused, leaves
    // the present company list and description standing.
    if (m_companion.VO4_GetPlgInfo(sjis::fromUnicode(path), probe) == 0)
        return;
    m_preview.clearCompanyList();
    SetPlgin(path);
}

// Stores an empty path, for which SetPlgin does nothing and returns 0.
void PlginSetup::Command11_Click()
{
    m_options.setText(Opt::SeiriPlgPath, QString());
    m_page.setPropertyLines({});
    m_page.clearComment();
}

void PlginSetup::Command7_Click()
{
    SystemTimeRecord date{};
    // A zero return leaves the stored date text as it was.
    if (m_companion.Call_dlg111(m_page.owner(), date) != 0)
        m_options.setText(Opt::SeiriFixedDate, fixedDateText(date));
}
