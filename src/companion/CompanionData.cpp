/*
 * Converts between the byte records and colour tables that cross the companion boundary and the Qt
 * types the dialogs use. The functions keep no state of their own, and the date and colour
 * conversions come in pairs, one used before a dialog opens and the other after it is accepted.
 * Input that cannot be converted gives an empty list, a zero record or an invalid date.
 */
#include "companion/CompanionData.h"

#include "text/Sjis.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace companion {

namespace {

// "*.txt; *.csv" -> "*.txt *.csv"
QString patternList(const QString& patterns)
{
    // Empty parts are skipped, so a trailing semicolon adds no blank pattern.
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return patterns.split(separators, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// Low byte first: the year 2024 is 0x07E8, held as E8 07 in bytes 0 and 1.
uint16_t field(const SystemTimeRecord& r, int index)
{
    return static_cast<uint16_t>(r[2 * index] | (r[2 * index + 1] << 8));
}

void setField(SystemTimeRecord& r, int index, uint16_t value)
{
    r[2 * index] = static_cast<uint8_t>(value & 0xFF);
    r[2 * index + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

QStringList nameFiltersFromPairs(const QByteArray& filter)
{
    QStringList out;
    qsizetype pos = 0;
    while (pos < filter.size()) {
        const qsizetype descEnd = filter.indexOf('\0', pos);
        if (descEnd == pos)
            break; // an empty description closes the list, as on Windows
        if (descEnd < 0)
            break; // a description without its pattern
        // A last pattern without its closing NUL runs to the end of the data.
        const qsizetype patEnd = filter.indexOf('\0', descEnd + 1);
        const qsizetype patStop = patEnd < 0 ? filter.size() : patEnd;
        const QString description = sjis::toUnicode(filter.mid(pos, descEnd - pos)).trimmed();
        const QString patterns =
            patternList(sjis::toUnicode(filter.mid(descEnd + 1, patStop - descEnd - 1)));
        // Moves on before the empty-pattern check, or its continue would read the same pair for
        // ever.
        pos = patStop + 1;
        if (patterns.isEmpty())
            continue;

        // Qt reads the patterns from the last bracket group and splits them at
        // spaces only, so a description that already shows them gets no second
        // copy, but its own list is rewritten with spaces.
        static const QRegularExpression shown(QStringLiteral("\\(([^()]*)\\)$"));
        const QRegularExpressionMatch m = shown.match(description);
        // "Text (*.txt;*.csv)" with the pattern "*.txt;*.csv" becomes "Text (*.txt *.csv)"; a
        // bracket holding anything else stays and the patterns follow in a second one.
        if (m.hasMatch() && patternList(m.captured(1)) == patterns)
            out << description.left(m.capturedStart(1)) + patterns + QLatin1Char(')');
        else
            out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return out;
}

SystemTimeRecord packSystemTime(const QDate& date)
{
    // An invalid date leaves all zeros, which unpackSystemTime() turns back into an invalid date,
    // as QDate has no month 0.
    SystemTimeRecord r{};
    if (!date.isValid())
        return r;
    setField(r, 0, static_cast<uint16_t>(date.year()));
    setField(r, 1, static_cast<uint16_t>(date.month()));
    setField(r, 2, static_cast<uint16_t>(date.dayOfWeek() % 7)); // Qt: Monday 1 .. Sunday 7
    setField(r, 3, static_cast<uint16_t>(date.day()));
    return r;
}

QDate unpackSystemTime(const SystemTimeRecord& record)
{
    // Field 2, the day of the week, is not read; the date alone decides it.
    return QDate(field(record, 0), field(record, 1), field(record, 3));
}

QtCustomColors qtCustomColors(const CustomColorTable& table)
{
    QtCustomColors out{};
    for (int i = 0; i < qtCustomColorCount; ++i)
        out[i] = argbFromColorref(table[i]);
    return out;
}

void storeQtCustomColors(CustomColorTable& table, const QtCustomColors& colours)
{
    // Stops at index 15, so table[16] keeps the caller's value.
    for (int i = 0; i < qtCustomColorCount; ++i)
        table[i] = colorrefFromArgb(colours[i]);
}

QString osName()
{
    QString name = QSysInfo::prettyProductName();
    if (name.isEmpty() || name == QLatin1String("Unknown"))
        name = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    return name;
}

} // namespace companion
