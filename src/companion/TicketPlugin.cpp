// The .4SP reader. See TicketPlugin.h; the README has the format's reference.
#include "companion/TicketPlugin.h"

#include "core/RegularFile.h"
#include "text/Sjis.h"

#include <QFile>

#include <cerrno>
#include <map>

namespace ticketplugin {

namespace {

// Thrown inside the reader only; parse() turns it into its result.
struct Refusal
{
    int line;
    QString what;
};

[[noreturn]] void refuse(int line, const QString& what)
{
    throw Refusal{line, what};
}

struct Entry
{
    int line = 0;
    QString key;
    QString value;
};

// The keys this version reads; any other key is ignored, however often it stands.
bool knownInfoKey(const QString& key)
{
    static const QStringList keys{QStringLiteral("width"),         QStringLiteral("height"),
                                  QStringLiteral("date"),          QStringLiteral("time"),
                                  QStringLiteral("route"),         QStringLiteral("stop"),
                                  QStringLiteral("barcode"),       QStringLiteral("barcode_count"),
                                  QStringLiteral("barcode_route"), QStringLiteral("route_max"),
                                  QStringLiteral("stop_from"),     QStringLiteral("stop_to")};
    return keys.contains(key);
}

bool knownLayoutKey(const QString& key)
{
    static const QStringList keys{
        QStringLiteral("font"),   QStringLiteral("paper"),  QStringLiteral("ink"),
        QStringLiteral("box"),    QStringLiteral("text"),   QStringLiteral("barcode"),
        QStringLiteral("stop"),   QStringLiteral("date"),   QStringLiteral("time"),
        QStringLiteral("route"),  QStringLiteral("ticket"), QStringLiteral("row"),
        QStringLiteral("company")};
    return keys.contains(key);
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// A decimal number of at most nine digits, with an optional minus sign.
std::optional<int> number(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(u'-');
    if (negative)
        i = 1;
    if (i == t.size() || t.size() - i > 9)
        return std::nullopt;
    int value = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

int numberIn(const Entry& e, const QString& text, const char* name, int low, int high)
{
    const std::optional<int> v = number(text);
    if (!v)
        refuse(e.line, QStringLiteral("%1: '%2' is not a number").arg(QLatin1String(name), text));
    if (*v < low || *v > high)
        refuse(e.line, QStringLiteral("%1: %2 is outside %3..%4")
                           .arg(QLatin1String(name))
                           .arg(*v)
                           .arg(low)
                           .arg(high));
    return *v;
}

uint32_t colour(const Entry& e)
{
    QString t = e.value.trimmed();
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    bool ok = t.size() == 6;
    for (QChar c : t)
        ok = ok &&
             ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok)
        refuse(e.line, QStringLiteral("%1: '%2' is not a colour RRGGBB").arg(e.key, e.value));
    return t.toUInt(nullptr, 16);
}

// Splits value at its first `fields - 1` commas: the last part keeps the rest.
QStringList splitFields(const QString& value, int fields)
{
    QStringList parts;
    qsizetype from = 0;
    while (parts.size() < fields - 1) {
        const qsizetype comma = value.indexOf(u',', from);
        if (comma < 0)
            break;
        parts << value.mid(from, comma - from).trimmed();
        from = comma + 1;
    }
    parts << value.mid(from).trimmed();
    return parts;
}

class Reader
{
public:
    TicketPlugin read(QByteArrayView bytes);

private:
    void readLines(QByteArrayView bytes);
    void header(int line, const QString& text);
    void infoEntry(const Entry& e);
    void companyLine(int line, const QString& trimmed);
    void capabilities();
    void layoutEntry(const Entry& e);
    QRect rect(const Entry& e, const QStringList& parts) const;
    TextItem textItem(const Entry& e, bool fixedText) const;
    void consistency();

    TicketPlugin m_plugin;
    std::map<QString, Entry> m_info;
    std::vector<Entry> m_layout;
    std::map<QString, int> m_layoutLine; // the first line of each layout key
    QStringList m_remarks;
};

TicketPlugin Reader::read(QByteArrayView bytes)
{
    if (bytes.size() > kMaxFileBytes)
        refuse(0, QStringLiteral("longer than %1 bytes").arg(kMaxFileBytes));
    readLines(bytes);
    capabilities();
    for (const Entry& e : m_layout)
        layoutEntry(e);
    consistency();

    while (!m_remarks.isEmpty() && m_remarks.constLast().trimmed().isEmpty())
        m_remarks.removeLast();
    while (!m_remarks.isEmpty() && m_remarks.constFirst().trimmed().isEmpty())
        m_remarks.removeFirst();
    m_plugin.remarks = m_remarks.join(u'\n');
    return m_plugin;
}

void Reader::readLines(QByteArrayView bytes)
{
    enum class Section
    {
        None,
        Info,
        Companies,
        Remarks,
        Layout,
        Unknown
    };
    Section section = Section::None;
    std::map<QString, int> layoutOnce; // keys that may stand once, and their line

    if (bytes.isEmpty())
        refuse(0, QStringLiteral("is empty"));
    int lineNo = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        QByteArrayView raw = bytes.sliced(at, end - at);
        at = end + 1;
        ++lineNo;
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.contains('\0'))
            refuse(lineNo, QStringLiteral("holds a NUL byte: not a text file"));
        // Trail bytes of Shift-JIS never take the value of LF, so the split is safe.
        const QString text = sjis::toUnicode(raw.toByteArray());
        if (text.contains(QChar(QChar::ReplacementCharacter)))
            refuse(lineNo, QStringLiteral("is not Shift-JIS text"));
        const QString trimmed = text.trimmed();

        if (lineNo == 1) {
            header(lineNo, trimmed);
            continue;
        }
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            section = name == u"info"        ? Section::Info
                      : name == u"companies" ? Section::Companies
                      : name == u"remarks"   ? Section::Remarks
                      : name == u"layout"    ? Section::Layout
                                             : Section::Unknown;
            continue;
        }
        if (section == Section::Remarks) {
            QString kept = text;
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            m_remarks << kept;
            continue;
        }
        if (trimmed.isEmpty() || isComment(trimmed))
            continue;
        if (section == Section::Companies) {
            companyLine(lineNo, trimmed);
            continue;
        }
        if (section != Section::Info && section != Section::Layout)
            continue; // outside the sections this version knows
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq < 0)
            refuse(lineNo, QStringLiteral("expected key = value"));
        const Entry e{lineNo, trimmed.left(eq).trimmed().toLower(), trimmed.mid(eq + 1).trimmed()};
        if (section == Section::Info ? !knownInfoKey(e.key) : !knownLayoutKey(e.key))
            continue;
        if (section == Section::Info) {
            if (m_info.count(e.key))
                refuse(lineNo, QStringLiteral("%1 is given twice (first on line %2)")
                                   .arg(e.key)
                                   .arg(m_info[e.key].line));
            m_info[e.key] = e;
        } else {
            const bool repeatable = e.key == u"box" || e.key == u"text" || e.key == u"barcode";
            if (!repeatable) {
                if (const auto it = layoutOnce.find(e.key); it != layoutOnce.end())
                    refuse(lineNo, QStringLiteral("%1 is given twice (first on line %2)")
                                       .arg(e.key)
                                       .arg(it->second));
                layoutOnce[e.key] = lineNo;
            }
            m_layout.push_back(e);
            m_layoutLine.try_emplace(e.key, lineNo);
        }
    }
}

void Reader::header(int line, const QString& text)
{
    const QStringList words = text.simplified().split(u' ');
    if (words.size() != 2 || words[0].compare(u"4SP", Qt::CaseInsensitive) != 0)
        refuse(line, QStringLiteral("the first line must be \"4SP 1\""));
    const std::optional<int> version = number(words[1]);
    if (!version || *version < 1)
        refuse(line, QStringLiteral("'%1' is no version number").arg(words[1]));
    if (*version != kVersion)
        refuse(line, QStringLiteral("version %1 is not known (this reader knows %2)")
                         .arg(*version)
                         .arg(kVersion));
    m_plugin.version = *version;
}

void Reader::companyLine(int line, const QString& trimmed)
{
    if (m_plugin.companies.size() == kMaxCompanies)
        refuse(line, QStringLiteral("more than %1 company names").arg(kMaxCompanies));
    if (trimmed.size() > kMaxCompanyChars)
        refuse(line,
               QStringLiteral("a company name is longer than %1 characters").arg(kMaxCompanyChars));
    m_plugin.companies << trimmed;
}

void Reader::capabilities()
{
    Capabilities& c = m_plugin.info;
    const auto value = [this](const char* key, int low, int high,
                              bool required) -> std::optional<int> {
        const auto it = m_info.find(QLatin1String(key));
        if (it == m_info.end()) {
            if (required)
                refuse(0, QStringLiteral("[info] lacks %1").arg(QLatin1String(key)));
            return std::nullopt;
        }
        return numberIn(it->second, it->second.value, key, low, high);
    };
    c.width = *value("width", kMinSide, kMaxWidth, true);
    c.height = *value("height", kMinSide, kMaxHeight, true);
    c.date = *value("date", 0, 1, true) == 1;
    c.time = *value("time", 0, 1, true) == 1;
    c.route = *value("route", 0, 1, true) == 1;
    c.stop = *value("stop", 0, 1, true) == 1;
    c.barcode = *value("barcode", 0, 1, true) == 1;
    // Only a barcode ticket needs these; any other may still state them.
    const bool b = c.barcode;
    c.barcodeCount = value("barcode_count", 1, kMaxBarcodes, b).value_or(0);
    c.barcodeRoute = value("barcode_route", 0, 1, b).value_or(0);
    c.routeMax = value("route_max", 1, kMaxRouteMax, b).value_or(0);
    c.stopFrom = value("stop_from", 1, kMaxStop, b).value_or(0);
    c.stopTo = value("stop_to", 1, kMaxStop, b).value_or(0);
    if (c.stopFrom > 0 && c.stopTo > 0 && c.stopTo < c.stopFrom)
        refuse(m_info["stop_to"].line,
               QStringLiteral("stop_to %1 is before stop_from %2").arg(c.stopTo).arg(c.stopFrom));
}

QRect Reader::rect(const Entry& e, const QStringList& parts) const
{
    const Capabilities& c = m_plugin.info;
    const int left = numberIn(e, parts.value(0), "left", 0, c.width - 1);
    const int top = numberIn(e, parts.value(1), "top", 0, c.height - 1);
    const int width = numberIn(e, parts.value(2), "width", 1, c.width - left);
    const int height = numberIn(e, parts.value(3), "height", 1, c.height - top);
    return QRect(left, top, width, height);
}

TextItem Reader::textItem(const Entry& e, bool fixedText) const
{
    const QStringList parts = splitFields(e.value, 8);
    const int needed = fixedText ? 8 : 6;
    if (parts.size() < needed)
        refuse(e.line, fixedText ? QStringLiteral("text needs left, top, width, height, size, "
                                                  "weight, align and the text")
                                 : QStringLiteral("%1 needs left, top, width, height, size and "
                                                  "weight")
                                       .arg(e.key));
    TextItem t;
    t.box = rect(e, parts);
    t.pixelSize = numberIn(e, parts[4], "size", kMinTextPx, kMaxTextPx);
    const QString weight = parts[5].toLower();
    if (weight == u"normal")
        t.weight = 400;
    else if (weight == u"bold")
        t.weight = 700;
    else
        t.weight = numberIn(e, parts[5], "weight", 100, 900);
    if (parts.size() > 6) {
        const QString align = parts[6].toLower();
        if (align == u"left")
            t.align = Align::Left;
        else if (align == u"center")
            t.align = Align::Center;
        else if (align == u"right")
            t.align = Align::Right;
        else
            refuse(e.line,
                   QStringLiteral("align: '%1' is not left, center or right").arg(parts[6]));
    }
    if (parts.size() > 7)
        t.pattern = parts[7];
    if (fixedText && t.pattern.isEmpty())
        refuse(e.line, QStringLiteral("text has no text"));
    return t;
}

void Reader::layoutEntry(const Entry& e)
{
    Layout& l = m_plugin.layout;
    const QString& k = e.key;
    if (k == u"font") {
        const QString v = e.value.toLower();
        if (v != u"gothic" && v != u"mincho")
            refuse(e.line, QStringLiteral("font: '%1' is not gothic or mincho").arg(e.value));
        l.mincho = v == u"mincho";
    } else if (k == u"paper") {
        l.paper = colour(e);
    } else if (k == u"ink") {
        l.ink = colour(e);
    } else if (k == u"box") {
        if (l.boxes.size() == kMaxStatics)
            refuse(e.line, QStringLiteral("more than %1 boxes").arg(kMaxStatics));
        const QStringList parts = splitFields(e.value, 5);
        if (parts.size() < 4)
            refuse(e.line, QStringLiteral("box needs left, top, width and height"));
        BoxItem b;
        b.box = rect(e, parts);
        if (parts.size() > 4)
            b.line = numberIn(e, parts[4], "line", 1, 8);
        l.boxes.push_back(b);
    } else if (k == u"text") {
        if (l.texts.size() == kMaxStatics)
            refuse(e.line, QStringLiteral("more than %1 texts").arg(kMaxStatics));
        l.texts.push_back(textItem(e, true));
    } else if (k == u"barcode") {
        if (l.barcodes.size() == kMaxBarcodes)
            refuse(e.line, QStringLiteral("more than %1 barcodes").arg(kMaxBarcodes));
        const QStringList parts = splitFields(e.value, 6);
        if (parts.size() < 5)
            refuse(e.line, QStringLiteral("barcode needs left, top, width, height and nw7 or itf"));
        BarcodeItem b;
        b.box = rect(e, parts);
        const QString symbology = parts[4].toLower();
        if (symbology == u"nw7")
            b.symbology = Symbology::Nw7;
        else if (symbology == u"itf")
            b.symbology = Symbology::Itf;
        else
            refuse(e.line, QStringLiteral("barcode: '%1' is not nw7 or itf").arg(parts[4]));
        if (parts.size() > 5) {
            const QString data = parts[5].toLower();
            if (data == u"ticket")
                b.data = BarcodeData::Ticket;
            else if (data == u"row")
                b.data = BarcodeData::Row;
            else if (data == u"route")
                b.data = BarcodeData::Route;
            else
                refuse(e.line,
                       QStringLiteral("barcode: '%1' is not ticket, row or route").arg(parts[5]));
        }
        l.barcodes.push_back(b);
    } else if (k == u"stop") {
        l.stop = textItem(e, false);
    } else if (k == u"date") {
        l.date = textItem(e, false);
    } else if (k == u"time") {
        l.time = textItem(e, false);
    } else if (k == u"route") {
        l.route = textItem(e, false);
    } else if (k == u"ticket") {
        l.ticket = textItem(e, false);
    } else if (k == u"row") {
        l.row = textItem(e, false);
    } else if (k == u"company") {
        l.company = textItem(e, false);
    }
}

void Reader::consistency()
{
    const Capabilities& c = m_plugin.info;
    const Layout& l = m_plugin.layout;
    if (!l.ticket)
        refuse(0, QStringLiteral("[layout] lacks ticket"));
    // What [info] says is printed and what [layout] prints must agree.
    const auto agree = [this](bool said, const char* key) {
        const QString k = QLatin1String(key);
        const auto laidOut = m_layoutLine.find(k);
        if (said && laidOut == m_layoutLine.end())
            refuse(m_info[k].line,
                   QStringLiteral("%1 = 1 in [info] but [layout] has no %1").arg(k));
        if (!said && laidOut != m_layoutLine.end())
            refuse(laidOut->second,
                   QStringLiteral("[layout] has %1 but [info] says %1 = 0").arg(k));
    };
    agree(c.date, "date");
    agree(c.time, "time");
    agree(c.route, "route");
    agree(c.stop, "stop");
    agree(c.barcode, "barcode");
    if (c.barcode && static_cast<int>(l.barcodes.size()) != c.barcodeCount)
        refuse(m_info["barcode_count"].line,
               QStringLiteral("barcode_count = %1 but [layout] has %2 barcodes")
                   .arg(c.barcodeCount)
                   .arg(l.barcodes.size()));
}

} // namespace

PlgInfoRecord TicketPlugin::plgInfo() const
{
    const Capabilities& c = info;
    return {version,        c.width,
            c.height,       c.date ? 1 : 0,
            c.time ? 1 : 0, c.route ? 1 : 0,
            c.stop ? 1 : 0, c.barcode ? 1 : 0,
            c.barcodeCount, c.routeMax,
            c.barcodeRoute, c.stopFrom,
            c.stopTo,       static_cast<int32_t>(companies.size())};
}

ParseResult parse(QByteArrayView bytes)
{
    ParseResult result;
    try {
        Reader reader;
        result.plugin = reader.read(bytes);
    } catch (const Refusal& r) {
        result.error = {r.line, r.what};
    }
    return result;
}

std::optional<QByteArray> readFile(const QString& path)
{
    // A pipe or device in the file's place is refused without waiting on it.
    regularfile::Read r = regularfile::read(path, kMaxFileBytes);
    if (r.status != regularfile::Status::Ok)
        return std::nullopt;
    return std::move(r.bytes);
}

std::optional<TicketPlugin> load(const QString& path)
{
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes).plugin;
}

QString fill(const QString& pattern, const QString& value)
{
    QString out = pattern;
    out.replace(u'%', value);
    return out;
}

} // namespace ticketplugin
