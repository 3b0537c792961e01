/*
 * Turns the words of a vanta-ctl command line into a Command, and the board's property maps into
 * the text or JSON that is printed. parse does no bus traffic itself: it checks the arguments and
 * returns a value saying what to do, a MethodCall with its D-Bus method and arguments, a Status,
 * Watch, Follow or Help, or a Usage with the reason for rejection. statusText lays out a full
 * property map for reading, while statusJson and watchLine accept whatever keys they are given, so
 * a partial map of changes works too.
 */
#include "tools/ctl/CtlCommand.h"

#include "tools/ctl/Timetable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace ctl {

namespace {

Usage usage(const QString& why)
{
    return {why};
}

// The match is case-sensitive, and nullopt means neither word, which callers must keep apart from
// false.
std::optional<bool> onOff(const QString& word)
{
    if (word == u"on")
        return true;
    if (word == u"off")
        return false;
    return std::nullopt;
}

// Accepts ASCII digits, with min and max counting characters rather than limiting the value. A min
// of 0 lets an empty string through.
bool digits(const QString& s, int min, int max)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]*$"));
    return s.size() >= min && s.size() <= max && form.match(s).hasMatch();
}

// The JSON key of a property: its name with a small first letter.
QString key(const QString& property)
{
    return property.left(1).toLower() + property.mid(1);
}

QJsonValue jsonValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QStringList)
        return QJsonArray::fromStringList(v.toStringList());
    return QJsonValue::fromVariant(v);
}

QString onOffText(const QVariant& v)
{
    return v.toBool() ? QStringLiteral("on") : QStringLiteral("off");
}

// Text form of one value for watchLine. Empty list cells become "-" so that their positions stay
// visible: 210, empty, 180 gives 210,-,180.
QString plain(const QVariant& v)
{
    if (v.typeId() == QMetaType::QStringList) {
        QStringList cells = v.toStringList();
        for (QString& c : cells)
            if (c.isEmpty())
                c = QStringLiteral("-");
        return cells.join(u',');
    }
    if (v.typeId() == QMetaType::Bool)
        return onOffText(v);
    return v.toString();
}

} // namespace

// The commands and exit numbers are written out by hand here, so a change to parse or to the exit
// constants has to be repeated in this text.
QString usageText()
{
    return QStringLiteral(
        "Usage: vanta-ctl COMMAND\n"
        "Drives a running Vanta_000 fare display over the session bus.\n"
        "  route NUMBER [SECTION]     key the route (1-5 digits) and section (up to 3), then "
        "リセット\n"
        "  next | back                データ送り / データ戻し\n"
        "  clear on|off               表示消去\n"
        "  night on|off               深夜料金\n"
        "  tape next|back|stop        the announcement tape's 送り, 戻し, ■\n"
        "  backlight off|on1|on2      the backlight\n"
        "  status [--json]            what the board shows\n"
        "  watch [--json]             a line per change, until interrupted\n"
        "  follow NNNtt.csv [--speed N] [--start HH:MM]\n"
        "                             run route NNN by its timetable, N times as fast\n"
        "Exit status: 0 done, 1 refused by the program, 2 bad arguments,\n"
        "3 no program running, 130 follow interrupted.\n");
}

Command parse(const QStringList& args)
{
    if (args.isEmpty())
        return usage(QStringLiteral("no command given"));
    const QString& cmd = args[0];
    const QStringList rest = args.mid(1);
    const auto exactly = [&](qsizetype n) { return rest.size() == n; };

    if (cmd == u"--help" || cmd == u"-h" || cmd == u"help")
        return Help{};
    if (cmd == u"route") {
        if (rest.isEmpty() || rest.size() > 2)
            return usage(QStringLiteral("route takes a route number and an optional section"));
        // value(1) gives an empty string when no section was typed, which the minimum of 0 below
        // accepts. SetRoute thus gets two strings either way, and leading zeros survive because
        // nothing is converted to a number.
        const QString section = rest.value(1);
        if (!digits(rest[0], 1, 5))
            return usage(
                QStringLiteral("the route number is 1 to 5 digits, not \"%1\"").arg(rest[0]));
        if (!digits(section, 0, 3))
            return usage(QStringLiteral("the section is up to 3 digits, not \"%1\"").arg(section));
        return MethodCall{QStringLiteral("SetRoute"), {rest[0], section}};
    }
    if (cmd == u"next" || cmd == u"back") {
        if (!exactly(0))
            return usage(QStringLiteral("%1 takes no arguments").arg(cmd));
        return MethodCall{cmd == u"next" ? QStringLiteral("Forward") : QStringLiteral("Back"), {}};
    }
    if (cmd == u"clear" || cmd == u"night") {
        // The count is tested before rest[0] is read; a missing or surplus word ends in the same
        // nullopt as a wrong one.
        const auto on = exactly(1) ? onOff(rest[0]) : std::nullopt;
        if (!on)
            return usage(QStringLiteral("%1 takes on or off").arg(cmd));
        return MethodCall{cmd == u"clear" ? QStringLiteral("SetDisplayClear")
                                          : QStringLiteral("SetNightFare"),
                          {*on}};
    }
    if (cmd == u"tape") {
        const QString what = exactly(1) ? rest[0] : QString();
        if (what == u"next")
            return MethodCall{QStringLiteral("TapeNext"), {}};
        if (what == u"back")
            return MethodCall{QStringLiteral("TapeBack"), {}};
        if (what == u"stop")
            return MethodCall{QStringLiteral("TapeStop"), {}};
        return usage(QStringLiteral("tape takes next, back or stop"));
    }
    if (cmd == u"backlight") {
        // Upper-casing makes the word case-insensitive and is also the form sent: on1 goes out as
        // ON1.
        const QString what = exactly(1) ? rest[0].toUpper() : QString();
        if (what == u"OFF" || what == u"ON1" || what == u"ON2")
            return MethodCall{QStringLiteral("SetBacklight"), {what}};
        return usage(QStringLiteral("backlight takes off, on1 or on2"));
    }
    if (cmd == u"status" || cmd == u"watch") {
        bool json = false;
        if (exactly(1) && rest[0] == u"--json")
            json = true;
        else if (!exactly(0))
            return usage(QStringLiteral("%1 takes only --json").arg(cmd));
        if (cmd == u"status")
            return Status{json};
        return Watch{json};
    }
    if (cmd == u"follow") {
        Follow f;
        // Options and the file may come in any order, and a repeated option overrides the earlier
        // one. With --speed 10 105tt.csv, index 0 takes index 1 as its value through ++i, and the
        // loop goes on at index 2 with the file.
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const QString& a = rest[i];
            if (a == u"--speed" || a == u"--start") {
                if (i + 1 >= rest.size())
                    return usage(QStringLiteral("%1 needs a value").arg(a));
                const QString v = rest[++i];
                if (a == u"--speed") {
                    bool ok = false;
                    f.speed = v.toDouble(&ok);
                    // Written as !(speed > 0) so that NaN, which compares false with everything,
                    // is rejected as well; the upper bound also stops infinity.
                    if (!ok || !(f.speed > 0) || f.speed > 1e6)
                        return usage(
                            QStringLiteral("--speed takes a number above 0, not \"%1\"").arg(v));
                } else {
                    f.start = timetable::parseTime(v);
                    if (!f.start)
                        return usage(QStringLiteral("--start takes HH:MM, not \"%1\"").arg(v));
                }
            } else if (a.startsWith(u'-') && a.size() > 1) {
                // A lone "-" is not treated as an option and falls through to be the file name. A
                // value such as -2 after --speed does not get here, as it was consumed above.
                return usage(QStringLiteral("follow has no option %1").arg(a));
            } else if (f.file.isEmpty()) {
                f.file = a;
            } else {
                return usage(QStringLiteral("follow takes one timetable file"));
            }
        }
        if (f.file.isEmpty())
            return usage(QStringLiteral("follow needs a timetable file NNNtt.csv"));
        return f;
    }
    return usage(QStringLiteral("unknown command \"%1\"").arg(cmd));
}

QString statusText(const QVariantMap& p)
{
    QString out;
    // A missing Row reads as 0, the same as no route set, and then the stop line is left out.
    const int row = p.value(QStringLiteral("Row")).toInt();
    if (row == 0) {
        out += QStringLiteral("route -\n");
    } else {
        out += QStringLiteral("route %1 section %2\n")
                   .arg(p.value(QStringLiteral("Route")).toString())
                   .arg(p.value(QStringLiteral("Section")).toInt());
        out += QStringLiteral("stop %1/%2 %3\n")
                   .arg(row)
                   .arg(p.value(QStringLiteral("StopCount")).toInt())
                   .arg(p.value(QStringLiteral("StopName")).toString());
    }
    const QStringList fares = p.value(QStringLiteral("Fares")).toStringList();
    // Six fares to a line: 24 fares give r = 0 to 3, and r = 1 takes indexes 6 to 11. A last line
    // may be shorter, and an empty list prints no line.
    for (qsizetype r = 0; r * 6 < fares.size(); ++r) {
        QStringList cells;
        // Cells are padded to five characters but not cut, so a longer fare pushes its line out of
        // column.
        for (const QString& f : fares.mid(r * 6, 6))
            cells << (f.isEmpty() ? QStringLiteral("-") : f).rightJustified(5);
        out += (r == 0 ? QStringLiteral("fares") : QStringLiteral("     ")) +
               cells.join(QString()) + u'\n';
    }
    out += QStringLiteral("night fare %1, display clear %2, tape %3, backlight %4\n")
               .arg(onOffText(p.value(QStringLiteral("NightFare"))),
                    onOffText(p.value(QStringLiteral("DisplayCleared"))),
                    onOffText(p.value(QStringLiteral("TapeAvailable"))),
                    p.value(QStringLiteral("Backlight")).toString());
    return out;
}

QString statusJson(const QVariantMap& p)
{
    QJsonObject o;
    for (auto it = p.begin(); it != p.end(); ++it)
        o.insert(key(it.key()), jsonValue(it.value()));
    // Compact output has no line breaks of its own, so the added newline makes one object per
    // line, which lets a reader of watch --json split on lines.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + u'\n';
}

QString watchLine(const QVariantMap& changed, bool json)
{
    if (json)
        return statusJson(changed);
    QStringList parts;
    // The map iterates in key order, so NightFare true and Row 3 give nightFare=on row=3.
    for (auto it = changed.begin(); it != changed.end(); ++it)
        parts << key(it.key()) + u'=' + plain(it.value());
    return parts.join(u' ') + u'\n';
}

} // namespace ctl
