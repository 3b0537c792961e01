/*
 * Turns the bytes of a dictionary file into a map from normalised written forms to entries, and
 * finds the entry a text starts with. The path runs from read through parse, which settles the
 * encoding once and then judges each line separately, to add, which files the entry. The map and
 * the list of key lengths must change together, because longestMatch tries only the lengths
 * listed. Within one file the first line for a written form wins, while add and merge let the
 * later entry win; forRoute relies on that order.
 */
#include "reading/ReadingDictionary.h"

#include "core/RegularFile.h"
#include "reading/Kana.h"
#include "text/Paths.h"
#include "text/Sjis.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

QString trimmed(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// The fields of one line; a field may be quoted ("a,b"), with "" for a quote.
// Nothing when a quote is left open.
std::optional<QStringList> fieldsOf(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote is one character, so "a""b" gives a"b. Stepping
                // over the second one keeps it from closing the field.
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && trimmed(field).isEmpty()) {
            // Spaces before an opening quote are dropped with it. A quote after other text does
            // not open a field and is kept as a character.
            field.clear();
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted)
        return std::nullopt;
    // The last field has no comma after it, so "a," gives two fields, the second empty.
    fields << field;
    return fields;
}

// Decoding replaces malformed bytes with U+FFFD, which encodes to other bytes than those read, so
// the round trip shows the damage.
bool validUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

QString ReadingDictionary::sharedFileName()
{
    return QStringLiteral("yomi.csv");
}

// Route "12" gives 12yomi.csv. An empty route would give the shared name, so forRoute does not ask
// for one.
QString ReadingDictionary::routeFileName(const QString& route)
{
    return route + QStringLiteral("yomi.csv");
}

std::optional<QString> ReadingDictionary::acceptedReading(const QString& reading)
{
    const QString k = kana::toKatakana(kana::normalized(trimmed(reading)));
    // Brackets and separators are heard as a pause, as in a text.
    static const QString pauses = QStringLiteral("・、()（）[]［］【】「」『』〈〉《》/／");
    QString out;
    bool hasKana = false;
    for (const QChar c : k) {
        if (kana::isKatakana(c.unicode())) {
            // ー only lengthens a sound, so a reading made of nothing else is refused below.
            hasKana = hasKana || c != QChar(0x30FC);
            out += c;
        } else if (pauses.contains(c)) {
            // Neighbouring marks make one pause and a leading one makes none: (サクラ)(バシ) becomes
            // サクラ、バシ.
            if (!out.isEmpty() && !out.endsWith(u'、'))
                out += u'、';
        } else if (c == u'。' || c == u' ') {
            out += c;
        } else {
            return std::nullopt;
        }
    }
    while (out.endsWith(u'、') || out.endsWith(u' '))
        out.chop(1);
    if (!hasKana)
        return std::nullopt;
    return out;
}

ReadingDictionary ReadingDictionary::parse(const QByteArray& bytes, const QString& file,
                                           std::vector<ReadingDictionaryProblem>* problems)
{
    const auto problem = [problems](int line, QString what) {
        if (problems)
            problems->push_back({line, std::move(what)});
    };
    QByteArray body = bytes;
    bool utf8 = false;
    // The mark decides at once. Without it Shift-JIS is tried first, so bytes valid in both
    // encodings are read as Shift-JIS. Bytes valid in neither are also taken as Shift-JIS, and the
    // check on each line below then drops only the bad lines.
    if (body.startsWith("\xEF\xBB\xBF")) {
        body.remove(0, 3);
        utf8 = true;
    } else if (!sjis::isCanonical(body) && validUtf8(body)) {
        // A file saved as UTF-8 without the mark is still plainly UTF-8.
        utf8 = true;
    }

    ReadingDictionary dict;
    std::map<QString, int> firstLine;
    // Splitting before decoding cuts no character in half, since neither encoding uses the byte
    // 0x0A inside a longer one. Skipped lines still count, so reported numbers match the file.
    const QList<QByteArray> lines = body.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A written form that itself begins with # has to be quoted, or its line is passed over
        // here without a problem.
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith('#'))
            continue;
        QString line;
        if (utf8) {
            if (!validUtf8(raw)) {
                problem(lineNo, QStringLiteral("not valid UTF-8"));
                continue;
            }
            line = QString::fromUtf8(raw);
        } else {
            if (!sjis::isCanonical(raw)) {
                problem(lineNo, QStringLiteral("not valid Shift-JIS (save the file as Shift-JIS "
                                               "or as UTF-8 with a byte-order mark)"));
                continue;
            }
            line = sjis::toUnicode(raw);
        }
        const auto fields = fieldsOf(line);
        if (!fields) {
            problem(lineNo, QStringLiteral("a quote is not closed"));
            continue;
        }
        if (fields->size() != 2) {
            problem(lineNo, QStringLiteral("%1 field(s); a line holds a written form and its "
                                           "reading: 桜橋,サクラバシ")
                                .arg(fields->size()));
            continue;
        }
        // Normalised before the duplicate check, so two spellings that normalise alike count as
        // the same form.
        const QString written = kana::normalized(trimmed((*fields)[0]));
        if (written.isEmpty()) {
            problem(lineNo, QStringLiteral("the written form is empty"));
            continue;
        }
        const auto reading = acceptedReading((*fields)[1]);
        if (!reading) {
            problem(lineNo,
                    QStringLiteral("the reading \"%1\" is not kana").arg(trimmed((*fields)[1])));
            continue;
        }
        if (const auto seen = firstLine.find(written); seen != firstLine.end()) {
            problem(lineNo, QStringLiteral("\"%1\" is already given on line %2, which counts")
                                .arg(written)
                                .arg(seen->second));
            continue;
        }
        // Reached only by a line that passed every check, so a rejected line does not block a
        // later good one for the same form.
        firstLine.emplace(written, lineNo);
        dict.add({written, *reading, file, lineNo});
    }
    return dict;
}

ReadingDictionary ReadingDictionary::read(const QString& path,
                                          std::vector<ReadingDictionaryProblem>* problems)
{
    const regularfile::Read file = regularfile::read(path, kLongestFile);
    switch (file.status) {
    case regularfile::Status::Ok:
        return parse(file.bytes, QFileInfo(path).fileName(), problems);
    case regularfile::Status::OpenFailed:
        // Only a missing file is silent; other failures to open go on to be reported.
        if (file.osError == ENOENT)
            return {}; // no dictionary is an empty one
        break;
    default:
        break;
    }
    if (problems) {
        QString why;
        switch (file.status) {
        case regularfile::Status::NotRegular:
            why = QStringLiteral("not a regular file");
            break;
        case regularfile::Status::TooLong:
            why = QStringLiteral("longer than %1 bytes").arg(kLongestFile);
            break;
        case regularfile::Status::BadName:
            why = QStringLiteral("not a file name");
            break;
        default:
            why = QString::fromLocal8Bit(std::strerror(file.osError));
            break;
        }
        problems->push_back({0, QStringLiteral("cannot read: %1").arg(why)});
    }
    return {};
}

ReadingDictionary ReadingDictionary::forRoute(const QString& folder, const QString& route)
{
    // The shared file must be read first, because merge overwrites what is already there.
    ReadingDictionary dict = read(paths::resolveIgnoringCase(folder, sharedFileName()));
    if (!route.isEmpty())
        dict.merge(read(paths::resolveIgnoringCase(folder, routeFileName(route))));
    return dict;
}

void ReadingDictionary::add(ReadingEntry entry)
{
    entry.written = kana::normalized(entry.written);
    // An empty key would match every text with length zero, and a scan that advances by the length
    // of the match would stand still.
    if (entry.written.isEmpty())
        return;
    // Taken before the move below, which may leave entry.written empty.
    const qsizetype length = entry.written.size();
    m_entries.insert_or_assign(entry.written, std::move(entry));
    // Each length is listed once, in descending order. Entries are not removed, so no listed
    // length goes stale.
    if (std::find(m_lengths.begin(), m_lengths.end(), length) == m_lengths.end()) {
        m_lengths.push_back(length);
        std::sort(m_lengths.begin(), m_lengths.end(), std::greater<>());
    }
}

void ReadingDictionary::merge(const ReadingDictionary& other)
{
    for (const auto& [written, entry] : other.m_entries)
        add(entry);
}

// With 桜 and 桜橋 present the lengths are 2 and 1, so 桜橋前 is looked up as 桜橋 first and 桜 is not
// tried. The cost is at most one lookup for each distinct length. Unlike find, this does not
// normalise, so text must already be normalised. The pointer refers into the map and must not
// outlive the dictionary.
const ReadingEntry* ReadingDictionary::longestMatch(QStringView text) const
{
    for (const qsizetype length : m_lengths) {
        if (length > text.size())
            continue;
        const auto it = m_entries.find(text.left(length).toString());
        if (it != m_entries.end())
            return &it->second;
    }
    return nullptr;
}

const ReadingEntry* ReadingDictionary::find(const QString& written) const
{
    const auto it = m_entries.find(kana::normalized(written));
    return it == m_entries.end() ? nullptr : &it->second;
}
