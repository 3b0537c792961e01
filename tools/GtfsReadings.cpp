/*
 * Turns a feed's translations table into readings of stop names and merges them into the bytes of
 * a reading dictionary. readStopReadings fills the map from name to reading. routeReadings then
 * has readingPairsFor pick the pairs for a route's stops and writeReadingDictionaryFile append
 * them to what the file on disk holds. Nothing is written to disk here: the caller gets a path and
 * bytes. Where a function returns an optional string, a value is the error message and an empty
 * one means success.
 */
#include "tools/GtfsReadings.h"
#include "tools/ToolText.h"

#include "reading/Kana.h"
#include "reading/ReadingDictionary.h"
#include "text/Sjis.h"

#include "core/RegularFile.h"

#include <QFileInfo>
#include <QSet>

namespace hy3 {

namespace {

const QString kTranslations = QStringLiteral("translations.txt");
const QString kStops = QStringLiteral("stops.txt");
constexpr QByteArrayView kReadingLanguage = "ja-Hrkt";

std::optional<QString> located(const GtfsFeed& feed, const QString& file, const InputError& e)
{
    if (e.line <= 0)
        return QStringLiteral("%1: %2").arg(feed.where(file), e.what);
    return QStringLiteral("%1:%2: %3").arg(feed.where(file)).arg(e.line).arg(e.what);
}

// stop_id -> stop_name, for translations keyed by record.
std::optional<QString> readStopNames(const GtfsFeed& feed, QHash<QString, QString>& names)
{
    QByteArray bytes;
    bool present = false;
    if (auto error = feed.read(kStops, bytes, present))
        return error;
    if (!present)
        return std::nullopt;
    GtfsTable rows(bytes);
    if (auto error = rows.start())
        return located(feed, kStops, *error);
    const int id = rows.column("stop_id");
    const int name = rows.column("stop_name");
    // A stop_id that occurs twice ends up with the name of its last row, since insert replaces the
    // earlier value.
    while (rows.next())
        names.insert(rows.text(id), rows.text(name));
    if (rows.error())
        return located(feed, kStops, *rows.error());
    return std::nullopt;
}

} // namespace

std::optional<QString> readStopReadings(const GtfsFeed& feed, StopReadings& out)
{
    QByteArray bytes;
    bool present = false;
    if (auto error = feed.read(kTranslations, bytes, present))
        return error;
    if (!present)
        return std::nullopt;
    GtfsTable rows(bytes);
    if (auto error = rows.start())
        return located(feed, kTranslations, *error);

    // Older feeds name the text itself; newer ones the table and the record.
    const int transId = rows.column("trans_id");
    const int lang = rows.column("lang") >= 0 ? rows.column("lang") : rows.column("language");
    const int translation = rows.column("translation");
    const int table = rows.column("table_name");
    const int field = rows.column("field_name");
    const int recordId = rows.column("record_id");
    const int fieldValue = rows.column("field_value");
    if (lang < 0 || translation < 0 || (transId < 0 && table < 0))
        return std::nullopt; // a table of some other shape holds no readings we know

    // Filled at the first row that names its stop by record_id and kept for the rows after it, so
    // a feed keyed by text never has stops.txt read here.
    QHash<QString, QString> stopNames;
    bool stopNamesRead = false;
    int unusable = 0;
    int firstUnusable = 0;
    while (rows.next()) {
        if (rows.field(lang) != kReadingLanguage)
            continue;
        QString name;
        // Each row picks its own form: a filled table_name selects the newer one, an empty one
        // falls back to trans_id if that column exists. In the newer form field_value wins over
        // record_id, and an empty field_name passes as stop_name.
        if (table >= 0 && !rows.field(table).isEmpty()) {
            if (rows.field(table) != "stops" ||
                (field >= 0 && !rows.field(field).isEmpty() && rows.field(field) != "stop_name"))
                continue;
            if (fieldValue >= 0 && !rows.field(fieldValue).isEmpty()) {
                name = rows.text(fieldValue);
            } else if (recordId >= 0 && !rows.field(recordId).isEmpty()) {
                if (!stopNamesRead) {
                    stopNamesRead = true;
                    if (auto error = readStopNames(feed, stopNames))
                        return error;
                }
                // An unknown record_id gives an empty name, which is counted as unusable below.
                name = stopNames.value(rows.text(recordId));
            }
        } else if (transId >= 0) {
            name = rows.text(transId);
        }
        const auto reading = ReadingDictionary::acceptedReading(rows.text(translation));
        if (name.isEmpty() || !reading) {
            // The old count is compared, so this holds for the first bad row alone; the single
            // warning after the loop names that line and the total.
            if (unusable++ == 0)
                firstUnusable = rows.line();
            continue;
        }
        // The first reading given for a name counts.
        if (!out.byName.contains(name))
            out.byName.insert(name, *reading);
    }
    if (rows.error())
        return located(feed, kTranslations, *rows.error());
    if (unusable > 0)
        out.warnings << ToolText::tr("%1:%2: warning: %3 ja-Hrkt translation(s) are not a "
                                     "reading in kana of a known stop name and are not used")
                            .arg(feed.where(kTranslations))
                            .arg(firstUnusable)
                            .arg(unusable);
    return std::nullopt;
}

std::vector<ReadingPair> readingPairsFor(const StopReadings& readings, const QStringList& stopNames)
{
    std::vector<ReadingPair> pairs;
    QSet<QString> seen;
    for (const QString& name : stopNames) {
        if (seen.contains(name))
            continue;
        QString written = name;
        // An exact match wins; the scan over all published names runs for the other stops only.
        // Two different names of equal length cannot both start the same stop name, so the hash's
        // order does not affect which one is found.
        auto it = readings.byName.constFind(name);
        if (it == readings.byName.constEnd()) {
            // The longest published name the stop's name starts with.
            for (auto k = readings.byName.constBegin(); k != readings.byName.constEnd(); ++k) {
                if (name.startsWith(k.key()) &&
                    (it == readings.byName.constEnd() || k.key().size() > it.key().size()))
                    it = k;
            }
            if (it == readings.byName.constEnd())
                continue;
            written = it.key();
            // With 岐阜駅 published, 岐阜駅 1番のりば adds the pair for 岐阜駅, and 岐阜駅 3番のりば then finds it in
            // seen and adds nothing.
            if (seen.contains(written))
                continue;
        }
        seen.insert(name);
        seen.insert(written);
        pairs.push_back({written, *it});
    }
    return pairs;
}

namespace {

// A field as the dictionary reads it: quoted when it holds a comma or a quote.
QString csvField(const QString& s)
{
    // A leading # brings quotes as well. Inner quotes are doubled before the outer ones go on:
    // a"b,c becomes "a""b,c".
    if (!s.contains(u',') && !s.contains(u'"') && !s.startsWith(u'#'))
        return s;
    QString q = s;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

} // namespace

QByteArray writeReadingDictionaryFile(const QByteArray& existing,
                                      const std::vector<ReadingPair>& added, int& kept,
                                      int& written)
{
    // Parsed to count the pairs and to look up written forms; the output copies the bytes of
    // existing, not these entries.
    const ReadingDictionary old = ReadingDictionary::parse(existing, QString());
    kept = static_cast<int>(old.size());
    written = 0;
    QByteArray out = "\xEF\xBB\xBF";
    if (!existing.isEmpty()) {
        // The file as it was, in UTF-8: its comments and its order stay.
        QByteArray body = existing;
        if (body.startsWith("\xEF\xBB\xBF"))
            body.remove(0, 3);
        else if (sjis::isCanonical(body) || QString::fromUtf8(body).toUtf8() != body)
            body = sjis::toUnicode(body).toUtf8(); // read as the dictionary reads it
        out += body;
        if (!out.endsWith('\n'))
            out += "\r\n";
    }
    for (const ReadingPair& p : added) {
        // Only the old pairs are checked, so added must not repeat a written form; readingPairsFor
        // sees to that.
        if (old.find(p.written))
            continue;
        out += (csvField(p.written) + u',' + csvField(p.reading)).toUtf8() + "\r\n";
        ++written;
    }
    return out;
}

std::optional<QString> routeReadings(const StopReadings& readings, const QString& file,
                                     const QStringList& stopNames, ImportedReadings& out)
{
    out = {};
    const std::vector<ReadingPair> pairs = readingPairsFor(readings, stopNames);
    if (pairs.empty())
        return std::nullopt;
    QByteArray existing;
    if (QFileInfo::exists(file)) {
        // A dictionary that exists but cannot be read is an error. Going on as if it were empty
        // would replace its contents with the published readings alone.
        const regularfile::Read old = regularfile::read(file, ReadingDictionary::kLongestFile);
        if (old.status != regularfile::Status::Ok)
            return ToolText::tr("%1: cannot read the reading dictionary it would add to").arg(file);
        existing = old.bytes;
    }
    int kept = 0, written = 0;
    // The file is set even when written is 0, so the caller then still writes the old contents
    // back, in UTF-8.
    out.bytes = writeReadingDictionaryFile(existing, pairs, kept, written);
    out.file = file;
    out.summary =
        ToolText::tr("%1: %2 published reading(s) of stop names added%3")
            .arg(file)
            .arg(written)
            .arg(kept > 0 ? ToolText::tr(", %1 kept as the file had them").arg(kept) : QString());
    return std::nullopt;
}

} // namespace hy3
