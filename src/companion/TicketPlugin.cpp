// The .4SP reader. See TicketPlugin.h; the README has the format's reference.
#include "companion/TicketPlugin.h"

#include "companion/PluginText.h"
#include "companion/TicketBarcode.h"
#include "core/RegularFile.h"
#include "text/Sjis.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <map>

namespace ticketplugin {

namespace {

// Thrown inside the reader only; parse() turns it into its result.
struct Refusal
{
    // 0 when the refusal concerns the file as a whole; describe() then leaves the line out.
    int line;
    QString what;
};

// Never returns, so callers may use a value right after the check that would have refused it,
// without an else or a return.
[[noreturn]] void refuse(int line, const QString& what)
{
    throw Refusal{line, what};
}

// One key = value line, with the key in lower case and both sides trimmed. The line number travels
// along so that a check made long after reading can still name the place.
struct Entry
{
    int line = 0;
    QString key;
    QString value;
};

// The keys this version reads; any other key is ignored (with a warning),
// however often it stands.
const QStringList& infoKeys()
{
    // Built once, on first use. capabilities() looks these same names up, so a new key belongs in
    // both places: missing here, its line is dropped with a warning; missing there, it has no
    // effect. layoutKeys() and layoutEntry() are tied in the same way.
    static const QStringList keys{QStringLiteral("width"),         QStringLiteral("height"),
                                  QStringLiteral("date"),          QStringLiteral("time"),
                                  QStringLiteral("route"),         QStringLiteral("stop"),
                                  QStringLiteral("barcode"),       QStringLiteral("barcode_count"),
                                  QStringLiteral("barcode_route"), QStringLiteral("route_max"),
                                  QStringLiteral("stop_from"),     QStringLiteral("stop_to")};
    return keys;
}

const QStringList& layoutKeys()
{
    static const QStringList keys{
        QStringLiteral("font"),   QStringLiteral("paper"),  QStringLiteral("ink"),
        QStringLiteral("box"),    QStringLiteral("text"),   QStringLiteral("barcode"),
        QStringLiteral("stop"),   QStringLiteral("date"),   QStringLiteral("time"),
        QStringLiteral("route"),  QStringLiteral("ticket"), QStringLiteral("row"),
        QStringLiteral("company")};
    return keys;
}

// Levenshtein distance, for naming the key a misspelt one was meant to be.
qsizetype distance(const QString& a, const QString& b)
{
    // One row of the usual table is enough: row[j] holds the edits that turn the first i
    // characters of a into the first j of b. It starts as 0, 1, 2 and so on, since an empty a
    // needs j insertions.
    std::vector<qsizetype> row(static_cast<size_t>(b.size() + 1));
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[static_cast<size_t>(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value at j - 1, which the loop has already overwritten by the
        // time it is needed.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[static_cast<size_t>(j)];
            row[static_cast<size_t>(j)] =
                std::min({above + 1, row[static_cast<size_t>(j - 1)] + 1,
                          diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

QString unknownKeyWarning(const QString& key, const QString& section, const QStringList& known)
{
    QString nearest;
    qsizetype best = 3; // two edits at most count as a misspelling
    // The cost grows with the key's length, and a file may hold a very long key. One over 64
    // characters is more than two edits from every known key anyhow.
    if (key.size() <= 64) {
        for (const QString& k : known) {
            const qsizetype d = distance(key, k);
            // Strictly less, so that on a tie the key listed first wins. widht is two edits from
            // width, so width is suggested.
            if (d < best) {
                best = d;
                nearest = k;
            }
        }
    }
    if (nearest.isEmpty())
        return PluginText::tr("unknown key '%1' in [%2] is ignored").arg(key, section);
    return PluginText::tr("unknown key '%1' in [%2] is ignored (did you mean %3?)")
        .arg(key, section, nearest);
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
    // Refuses an empty text and a lone minus sign. Nine digits reach 999999999, which a 32-bit int
    // holds, so the loop needs no overflow check.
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

// Reads text as a number from low to high, both included, or refuses the file at the entry's line.
// name is what the message calls the field, since one entry may hold several numbers.
int numberIn(const Entry& e, const QString& text, const char* name, int low, int high)
{
    const std::optional<int> v = number(text);
    if (!v)
        refuse(e.line, PluginText::tr("%1: '%2' is not a number").arg(QLatin1String(name), text));
    if (*v < low || *v > high)
        refuse(e.line, PluginText::tr("%1: %2 is outside %3..%4")
                           .arg(QLatin1String(name))
                           .arg(*v)
                           .arg(low)
                           .arg(high));
    return *v;
}

uint32_t colour(const Entry& e)
{
    // The # is optional. Length and characters are checked here by hand, so the conversion at the
    // end cannot fail and its ok flag is not asked for.
    QString t = e.value.trimmed();
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    bool ok = t.size() == 6;
    for (QChar c : t)
        ok = ok &&
             ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok)
        refuse(e.line, PluginText::tr("%1: '%2' is not a colour RRGGBB").arg(e.key, e.value));
    return t.toUInt(nullptr, 16);
}

// Splits value at its first `fields - 1` commas: the last part keeps the rest.
QStringList splitFields(const QString& value, int fields)
{
    QStringList parts;
    qsizetype from = 0;
    // Keeping the rest whole lets a fixed text hold commas: with 8 fields,
    // 10,5,200,30,24,bold,left,A,B ends in the single part A,B. Too few commas give fewer parts
    // and no error, so callers check the count. Even an empty value gives one part.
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

// Reads one file into a plug-in description, for a single use: read() fills the members and does
// not clear them first. Info and layout lines are gathered as entries and interpreted afterwards,
// because a layout rectangle is checked against the ticket size, whichever section comes first in
// the file. A refusal throws out of read() and leaves the object half filled.
class Reader
{
public:
    TicketPlugin read(QByteArrayView bytes);
    std::vector<ParseError> warnings() const { return m_warnings; }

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
    void barcodeZonesClear();
    void textsFit();
    void warn(int line, const QString& what) { m_warnings.push_back({line, what}); }

    TicketPlugin m_plugin;
    std::vector<ParseError> m_warnings;
    std::map<QString, Entry> m_info;
    std::vector<Entry> m_layout;
    std::map<QString, int> m_layoutLine; // the first line of each layout key
    QStringList m_remarks;
};

// The order matters: capabilities() sets the ticket size that rect() needs for the layout entries,
// and the three checks after them look at the finished layout. The first refusal ends the read.
TicketPlugin Reader::read(QByteArrayView bytes)
{
    if (bytes.size() > kMaxFileBytes)
        refuse(0, PluginText::tr("longer than %1 bytes").arg(kMaxFileBytes));
    readLines(bytes);
    capabilities();
    for (const Entry& e : m_layout)
        layoutEntry(e);
    consistency();
    barcodeZonesClear();
    textsFit();

    // Blank lines inside the remarks stay and those at either end go, so an empty line left before
    // the next section heading does not count as a remark.
    while (!m_remarks.isEmpty() && m_remarks.constLast().trimmed().isEmpty())
        m_remarks.removeLast();
    while (!m_remarks.isEmpty() && m_remarks.constFirst().trimmed().isEmpty())
        m_remarks.removeFirst();
    m_plugin.remarks = m_remarks.join(u'\n');
    return m_plugin;
}

// Splits the raw bytes at LF and decodes each line by itself, so that bad text is reported with
// its line number. After the header the current section decides what a line means: company names
// and remarks are stored at once, while known info and layout lines become entries.
void Reader::readLines(QByteArrayView bytes)
{
    enum class Section
    {
        None,
        Info,
        Companies,
        Remarks,
        Layout
    };
    Section section = Section::None;
    std::map<QString, int> layoutOnce; // keys that may stand once, and their line

    if (bytes.isEmpty())
        refuse(0, PluginText::tr("is empty"));
    int lineNo = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // A last line without LF runs to the end of the bytes. After a final LF, at equals the
        // size and the loop ends without an extra empty line.
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        QByteArrayView raw = bytes.sliced(at, end - at);
        at = end + 1;
        ++lineNo;
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.contains('\0'))
            refuse(lineNo, PluginText::tr("holds a NUL byte: not a text file"));
        // Trail bytes of Shift-JIS never take the value of LF, so the split is safe.
        const QString text = sjis::toUnicode(raw.toByteArray());
        if (text.contains(QChar(QChar::ReplacementCharacter)))
            refuse(lineNo, PluginText::tr("is not Shift-JIS text"));
        const QString trimmed = text.trimmed();

        // Comes before the comment and blank line tests, so neither may stand above the version
        // line.
        if (lineNo == 1) {
            header(lineNo, trimmed);
            continue;
        }
        // Tested in every section, so a company name or a remark that stands in square brackets on
        // a line of its own is taken as a heading.
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            // A later version of the format has a version number of its own, so
            // that an unknown section is a mistake, never something to skip.
            if (name == u"info")
                section = Section::Info;
            else if (name == u"companies")
                section = Section::Companies;
            else if (name == u"remarks")
                section = Section::Remarks;
            else if (name == u"layout")
                section = Section::Layout;
            else
                refuse(lineNo, PluginText::tr("[%1] is no section of this format (info, "
                                              "companies, remarks, layout)")
                                   .arg(trimmed.mid(1, trimmed.size() - 2).trimmed()));
            continue;
        }
        // Remarks lose their comment lines here too, but keep their blank lines, as the test for
        // those comes after the remarks are handled.
        if (isComment(trimmed))
            continue;
        if (section == Section::Remarks) {
            QString kept = text;
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            m_remarks << kept;
            continue;
        }
        if (trimmed.isEmpty())
            continue;
        if (section == Section::Companies) {
            companyLine(lineNo, trimmed);
            continue;
        }
        if (section == Section::None)
            refuse(lineNo, PluginText::tr("stands before the first section"));
        // Split at the first equals sign, so a value may contain more of them: a fixed text A=B
        // stays whole.
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq < 0)
            refuse(lineNo, PluginText::tr("expected key = value"));
        const Entry e{lineNo, trimmed.left(eq).trimmed().toLower(), trimmed.mid(eq + 1).trimmed()};
        const QStringList& known = section == Section::Info ? infoKeys() : layoutKeys();
        if (!known.contains(e.key)) {
            warn(lineNo, unknownKeyWarning(e.key,
                                           section == Section::Info ? QStringLiteral("info")
                                                                    : QStringLiteral("layout"),
                                           known));
            continue;
        }
        if (section == Section::Info) {
            if (m_info.count(e.key))
                refuse(lineNo, PluginText::tr("%1 is given twice (first on line %2)")
                                   .arg(e.key)
                                   .arg(m_info[e.key].line));
            m_info[e.key] = e;
        } else {
            // Repeated boxes, texts and barcodes add up. For the other keys layoutEntry() would
            // overwrite the earlier value, so a second one is refused.
            const bool repeatable = e.key == u"box" || e.key == u"text" || e.key == u"barcode";
            if (!repeatable) {
                if (const auto it = layoutOnce.find(e.key); it != layoutOnce.end())
                    refuse(lineNo, PluginText::tr("%1 is given twice (first on line %2)")
                                       .arg(e.key)
                                       .arg(it->second));
                layoutOnce[e.key] = lineNo;
            }
            m_layout.push_back(e);
            // try_emplace leaves an existing entry alone, so a mismatch message names the first
            // barcode line, not the last.
            m_layoutLine.try_emplace(e.key, lineNo);
        }
    }
}

void Reader::header(int line, const QString& text)
{
    // simplified() turns runs of white space into one space, so the two words may stand several
    // blanks or a tab apart; a third word is refused.
    const QStringList words = text.simplified().split(u' ');
    if (words.size() != 2 || words[0].compare(u"4SP", Qt::CaseInsensitive) != 0)
        refuse(line, PluginText::tr("the first line must be \"4SP 1\""));
    const std::optional<int> version = number(words[1]);
    if (!version || *version < 1)
        refuse(line, PluginText::tr("'%1' is no version number").arg(words[1]));
    if (*version != kVersion)
        refuse(line, PluginText::tr("version %1 is not known (this reader knows %2)")
                         .arg(*version)
                         .arg(kVersion));
    m_plugin.version = *version;
}

// Takes the whole line as one name, commas and equals signs included. The order of the lines is
// the index by which the painter picks a company, starting at 0.
void Reader::companyLine(int line, const QString& trimmed)
{
    if (m_plugin.companies.size() == kMaxCompanies)
        refuse(line, PluginText::tr("more than %1 company names").arg(kMaxCompanies));
    if (trimmed.size() > kMaxCompanyChars)
        refuse(line,
               PluginText::tr("a company name is longer than %1 characters").arg(kMaxCompanyChars));
    m_plugin.companies << trimmed;
}

void Reader::capabilities()
{
    Capabilities& c = m_plugin.info;
    // Looks a key up and checks its range. The result can be empty only when required is false,
    // which is why the calls with true below are dereferenced directly.
    const auto value = [this](const char* key, int low, int high,
                              bool required) -> std::optional<int> {
        const auto it = m_info.find(QLatin1String(key));
        if (it == m_info.end()) {
            if (required)
                refuse(0, PluginText::tr("[info] lacks %1").arg(QLatin1String(key)));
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
    // With barcode = 0 these keys may be missing and become 0. For all but barcode_route that lies
    // below the accepted range, so 0 there means not stated. A value that is given is
    // range-checked all the same.
    c.barcodeCount = value("barcode_count", 1, kMaxBarcodes, b).value_or(0);
    c.barcodeRoute = value("barcode_route", 0, 1, b).value_or(0);
    c.routeMax = value("route_max", 1, kMaxRouteMax, b).value_or(0);
    c.stopFrom = value("stop_from", 1, kMaxStop, b).value_or(0);
    c.stopTo = value("stop_to", 1, kMaxStop, b).value_or(0);
    if (c.stopFrom > 0 && c.stopTo > 0 && c.stopTo < c.stopFrom)
        refuse(m_info["stop_to"].line,
               PluginText::tr("stop_to %1 is before stop_from %2").arg(c.stopTo).arg(c.stopFrom));
}

// Reads the first four parts as a box lying wholly within the ticket. The limits of width and
// height follow from the left and top just read: with a ticket width of 400, left 390 allows a
// width of 1 to 10. The ticket size must already be set.
QRect Reader::rect(const Entry& e, const QStringList& parts) const
{
    const Capabilities& c = m_plugin.info;
    const int left = numberIn(e, parts.value(0), "left", 0, c.width - 1);
    const int top = numberIn(e, parts.value(1), "top", 0, c.height - 1);
    const int width = numberIn(e, parts.value(2), "width", 1, c.width - left);
    const int height = numberIn(e, parts.value(3), "height", 1, c.height - top);
    return QRect(left, top, width, height);
}

// Shared by the fixed texts and the items filled with a value. Fixed texts need all eight fields;
// for the others align and pattern may be left out and keep the defaults of TextItem.
TextItem Reader::textItem(const Entry& e, bool fixedText) const
{
    const QStringList parts = splitFields(e.value, 8);
    const int needed = fixedText ? 8 : 6;
    if (parts.size() < needed)
        refuse(e.line, fixedText ? PluginText::tr("text needs left, top, width, height, size, "
                                                  "weight, align and the text")
                                 : PluginText::tr("%1 needs left, top, width, height, size and "
                                                  "weight")
                                       .arg(e.key));
    TextItem t;
    t.lineNo = e.line;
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
                   PluginText::tr("align: '%1' is not left, center or right").arg(parts[6]));
    }
    // For an item with a value, a trailing comma gives an empty eighth field that replaces the
    // default pattern, and the item then prints nothing.
    if (parts.size() > 7)
        t.pattern = parts[7];
    if (fixedText && t.pattern.isEmpty())
        refuse(e.line, PluginText::tr("text has no text"));
    return t;
}

void Reader::layoutEntry(const Entry& e)
{
    Layout& l = m_plugin.layout;
    const QString& k = e.key;
    if (k == u"font") {
        const QString v = e.value.toLower();
        if (v != u"gothic" && v != u"mincho")
            refuse(e.line, PluginText::tr("font: '%1' is not gothic or mincho").arg(e.value));
        l.mincho = v == u"mincho";
    } else if (k == u"paper") {
        l.paper = colour(e);
    } else if (k == u"ink") {
        l.ink = colour(e);
    } else if (k == u"box") {
        if (l.boxes.size() == kMaxStatics)
            refuse(e.line, PluginText::tr("more than %1 boxes").arg(kMaxStatics));
        // At most five parts: a sixth field would stay in the last part with its comma and fail as
        // a number.
        const QStringList parts = splitFields(e.value, 5);
        if (parts.size() < 4)
            refuse(e.line, PluginText::tr("box needs left, top, width and height"));
        BoxItem b;
        b.lineNo = e.line;
        b.box = rect(e, parts);
        if (parts.size() > 4)
            b.line = numberIn(e, parts[4], "line", 1, 8);
        l.boxes.push_back(b);
    } else if (k == u"text") {
        if (l.texts.size() == kMaxStatics)
            refuse(e.line, PluginText::tr("more than %1 texts").arg(kMaxStatics));
        l.texts.push_back(textItem(e, true));
    } else if (k == u"barcode") {
        if (l.barcodes.size() == kMaxBarcodes)
            refuse(e.line, PluginText::tr("more than %1 barcodes").arg(kMaxBarcodes));
        const QStringList parts = splitFields(e.value, 7);
        if (parts.size() < 5)
            refuse(e.line, PluginText::tr("barcode needs left, top, width, height and nw7 or itf"));
        BarcodeItem b;
        b.lineNo = e.line;
        b.box = rect(e, parts);
        const QString symbology = parts[4].toLower();
        if (symbology == u"nw7")
            b.symbology = Symbology::Nw7;
        else if (symbology == u"itf")
            b.symbology = Symbology::Itf;
        else
            refuse(e.line, PluginText::tr("barcode: '%1' is not nw7 or itf").arg(parts[4]));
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
                       PluginText::tr("barcode: '%1' is not ticket, row or route").arg(parts[5]));
        }
        const bool itf = b.symbology == Symbology::Itf;
        b.digits = itf ? kItfDigits : kNw7Digits;
        if (parts.size() > 6)
            b.digits = numberIn(e, parts[6], "digits", itf ? 2 : 1, kMaxBarcodeDigits);
        // ITF encodes digits in pairs. dataFor() would pad an odd count to the next even one, and
        // the symbol would be wider than the digits stated.
        if (itf && b.digits % 2)
            refuse(e.line, PluginText::tr("barcode: itf takes an even number of digits, not %1")
                               .arg(b.digits));
        // Measured at one pixel per narrow element, the smallest size drawn, so a box that passes
        // has room for values of up to that many digits. For itf with 6 digits the symbol takes 4
        // + 3 * 18 + 5 pixels and its quiet zones 20, which makes 83.
        const int needed = ticketbarcode::minimumBoxWidth(b.symbology, b.digits);
        if (b.box.width() < needed)
            refuse(e.line, PluginText::tr("barcode: the box is %1 pixels wide, but %2 with %3 "
                                          "digits and its quiet zones needs at least %4")
                               .arg(b.box.width())
                               .arg(itf ? QStringLiteral("itf") : QStringLiteral("nw7"))
                               .arg(b.digits)
                               .arg(needed));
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

// Runs after all entries are laid out, since it compares the two sections as wholes. ticket is
// required whatever [info] says; row and company are optional and have no flag there, so they are
// not compared.
void Reader::consistency()
{
    const Capabilities& c = m_plugin.info;
    const Layout& l = m_plugin.layout;
    if (!l.ticket)
        refuse(0, PluginText::tr("[layout] lacks ticket"));
    // What [info] says is printed and what [layout] prints must agree.
    const auto agree = [this](bool said, const char* key) {
        const QString k = QLatin1String(key);
        const auto laidOut = m_layoutLine.find(k);
        // A flag without its item is reported on the flag's line, an item without its flag on the
        // first layout line that has it. m_info[k] exists here, as capabilities() requires all
        // five keys.
        if (said && laidOut == m_layoutLine.end())
            refuse(m_info[k].line,
                   PluginText::tr("%1 = 1 in [info] but [layout] has no %1").arg(k));
        if (!said && laidOut != m_layoutLine.end())
            refuse(laidOut->second,
                   PluginText::tr("[layout] has %1 but [info] says %1 = 0").arg(k));
    };
    agree(c.date, "date");
    agree(c.time, "time");
    agree(c.route, "route");
    agree(c.stop, "stop");
    agree(c.barcode, "barcode");
    // Compared only for barcode tickets. With barcode = 0, agree() has already made sure that the
    // layout holds none.
    if (c.barcode && static_cast<int>(l.barcodes.size()) != c.barcodeCount)
        refuse(m_info["barcode_count"].line,
               PluginText::tr("barcode_count = %1 but [layout] has %2 barcodes")
                   .arg(c.barcodeCount)
                   .arg(l.barcodes.size()));
}

// What a writer calls each item in a message.
struct Placed
{
    int lineNo;
    QRect box;
    QString name;
    int size = 0; // a text's size
};

// Gathers the fixed texts and those optional items that are present into one flat list, so that
// both checks below treat them alike.
std::vector<Placed> textItems(const Layout& l)
{
    std::vector<Placed> out;
    for (const TextItem& t : l.texts)
        out.push_back({t.lineNo, t.box, QStringLiteral("text"), t.pixelSize});
    const std::pair<const std::optional<TextItem>*, const char*> items[] = {
        {&l.stop, "stop"},     {&l.date, "date"}, {&l.time, "time"},      {&l.route, "route"},
        {&l.ticket, "ticket"}, {&l.row, "row"},   {&l.company, "company"}};
    for (const auto& [item, name] : items) {
        if (*item)
            out.push_back({(*item)->lineNo, (*item)->box, QLatin1String(name), (*item)->pixelSize});
    }
    return out;
}

// A barcode's box holds its quiet zones: a frame line, a text or another
// barcode drawn into it would stop a scanner, so the file is refused.
void Reader::barcodeZonesClear()
{
    const Layout& l = m_plugin.layout;
    std::vector<Placed> others = textItems(l);
    for (const BoxItem& b : l.boxes) {
        const QRect r = b.box;
        // The same cut and the same four sides as paintTicket() draws. Each side is tested by
        // itself, not the whole box, so a barcode may stand inside a frame as long as it keeps off
        // the lines.
        const int w = std::min(b.line, std::min(r.width(), r.height()));
        for (const QRect& side : {QRect(r.left(), r.top(), r.width(), w),
                                  QRect(r.left(), r.bottom() - w + 1, r.width(), w),
                                  QRect(r.left(), r.top(), w, r.height()),
                                  QRect(r.right() - w + 1, r.top(), w, r.height())})
            others.push_back({b.lineNo, side, QStringLiteral("box")});
    }
    for (size_t i = 0; i < l.barcodes.size(); ++i) {
        const BarcodeItem& bar = l.barcodes[i];
        // The other barcodes join the list for this round only and are taken off again at its end,
        // so a barcode is never tested against itself. With three barcodes each round adds two and
        // removes two.
        for (size_t j = 0; j < l.barcodes.size(); ++j) {
            if (j != i)
                others.push_back(
                    {l.barcodes[j].lineNo, l.barcodes[j].box, QStringLiteral("barcode")});
        }
        for (const Placed& o : others) {
            // QRect counts whole pixels, so boxes that merely touch do not intersect: one covering
            // 0 to 9 and one starting at 10 may stand side by side.
            if (o.box.intersects(bar.box))
                refuse(bar.lineNo, PluginText::tr("barcode: its box and quiet zones must stay "
                                                  "clear, but the %1 on line %2 reaches into it")
                                       .arg(o.name)
                                       .arg(o.lineNo));
        }
        others.resize(others.size() - (l.barcodes.size() - 1));
    }
}

// Texts are drawn within their boxes: a size taller than its box is drawn as
// tall as the box, and a box laid over another shows both texts over each
// other. The file is taken; its writer hears of both.
void Reader::textsFit()
{
    const std::vector<Placed> items = textItems(m_plugin.layout);
    for (const Placed& p : items) {
        if (p.size > p.box.height())
            warn(p.lineNo, PluginText::tr("%1: size %2 is taller than its box (%3 pixels); it "
                                          "is drawn smaller, to fit")
                               .arg(p.name)
                               .arg(p.size)
                               .arg(p.box.height()));
    }
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            // Items are listed by kind, not by line, so the pair is put in file order here: the
            // warning goes to the later line and names the earlier one. As j starts at i + 1, each
            // pair is reported once.
            const Placed& a = items[i].lineNo < items[j].lineNo ? items[i] : items[j];
            const Placed& b = items[i].lineNo < items[j].lineNo ? items[j] : items[i];
            if (a.box.intersects(b.box))
                warn(b.lineNo, PluginText::tr("%1: its box overlaps the %2 on line %3")
                                   .arg(b.name, a.name)
                                   .arg(a.lineNo));
        }
    }
}

} // namespace

QString describe(const ParseError& error)
{
    if (error.line <= 0)
        return error.what;
    return PluginText::tr("line %1: %2").arg(error.line).arg(error.what);
}

PlgInfoRecord TicketPlugin::plgInfo() const
{
    // The braces fill the record by position, so the order here must match the fields of
    // PlgInfoRecord. routeMax stands before barcodeRoute, unlike the order in which capabilities()
    // reads them.
    const Capabilities& c = info;
    return {version,        c.width,
            c.height,       c.date ? 1 : 0,
            c.time ? 1 : 0, c.route ? 1 : 0,
            c.stop ? 1 : 0, c.barcode ? 1 : 0,
            c.barcodeCount, c.routeMax,
            c.barcodeRoute, c.stopFrom,
            c.stopTo,       static_cast<int32_t>(companies.size())};
}

// Here refusals stop being exceptions: a Refusal becomes result.error, and plugin stays unset.
// Warnings are copied only after a successful read, so a refused file reports its one error and
// none of them.
ParseResult parse(QByteArrayView bytes)
{
    ParseResult result;
    try {
        Reader reader;
        result.plugin = reader.read(bytes);
        result.warnings = reader.warnings();
        // Warnings about keys come from reading, those about boxes from the last check, so sorting
        // puts them in file order. A stable sort keeps those of one line in the order found.
        std::stable_sort(result.warnings.begin(), result.warnings.end(),
                         [](const ParseError& a, const ParseError& b) { return a.line < b.line; });
    } catch (const Refusal& r) {
        result.error = {r.line, r.what};
    }
    return result;
}

// Hands back the raw bytes without parsing them; every status but Ok becomes nullopt.
// loadChecked() is the one that tells the reasons apart.
std::optional<QByteArray> readFile(const QString& path)
{
    // A pipe or device in the file's place is refused without waiting on it.
    regularfile::Read r = regularfile::read(path, kMaxFileBytes);
    if (r.status != regularfile::Status::Ok)
        return std::nullopt;
    return std::move(r.bytes);
}

ParseResult loadChecked(const QString& path)
{
    regularfile::Read r = regularfile::read(path, kMaxFileBytes);
    const auto because = [](const QString& what) {
        ParseResult refused;
        refused.error = {0, what};
        return refused;
    };
    switch (r.status) {
    case regularfile::Status::Ok:
        return parse(r.bytes);
    case regularfile::Status::BadName:
        return because(PluginText::tr("is no file name"));
    case regularfile::Status::OpenFailed:
        if (r.osError == ENOENT)
            return because(PluginText::tr("not found"));
        return because(PluginText::tr("cannot be opened: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(r.osError))));
    case regularfile::Status::NotRegular:
        return because(PluginText::tr("is not a regular file"));
    case regularfile::Status::TooLong:
        return because(PluginText::tr("longer than %1 bytes").arg(kMaxFileBytes));
    // Leaves the switch for the return below, which adds the system's reason.
    case regularfile::Status::ReadFailed:
        break;
    }
    return because(
        PluginText::tr("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(r.osError))));
}

std::optional<TicketPlugin> load(const QString& path)
{
    // Drops the error and the warnings, for callers who need nothing but the plug-in.
    return loadChecked(path).plugin;
}

// The scan runs over the pattern alone, so a % inside value is printed as it is. With value 12,
// No.% gives No.12, 100%% gives 100%, and %%% gives %12.
QString fill(const QString& pattern, const QString& value)
{
    QString out;
    out.reserve(pattern.size() + value.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != u'%') {
            out += pattern.at(i);
        } else if (i + 1 < pattern.size() && pattern.at(i + 1) == u'%') {
            out += u'%';
            ++i;
        } else {
            out += value;
        }
    }
    return out;
}

} // namespace ticketplugin
