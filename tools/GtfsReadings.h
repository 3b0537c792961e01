// Published readings of stop names: GTFS-JP puts them in translations.txt
// under the language ja-Hrkt (hiragana), keyed either by the Japanese text
// itself (older feeds: trans_id, lang, translation) or by table, field and
// record (newer ones: table_name, field_name, language, translation,
// record_id, field_value). An import writes them as the route's reading
// dictionary, so that its announcements speak the operator's reading while
// the stop-name strip shows the name as written.
#pragma once

#include "tools/GtfsFeed.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace hy3 {

struct StopReadings
{
    QHash<QString, QString> byName; // stop_name -> reading in katakana
    QStringList warnings;
};

// The feed's readings of stop names; none when it has no translations.txt.
// The error names the file and line of a table that cannot be read.
std::optional<QString> readStopReadings(const GtfsFeed& feed, StopReadings& out);

struct ReadingPair
{
    QString written;
    QString reading;
};

// The pairs of a route's reading dictionary for the given stop names, in
// their order and each name once. A name without a reading of its own takes
// that of the longest published name it starts with (岐阜駅 for 岐阜駅 3番のりば);
// names with neither are left out.
std::vector<ReadingPair> readingPairsFor(const StopReadings& readings,
                                         const QStringList& stopNames);

// A reading dictionary file (UTF-8 with a byte-order mark) of existing's
// pairs, then those of added whose written form existing does not hold: a
// reading someone corrected in the file stays. kept counts existing's pairs.
QByteArray writeReadingDictionaryFile(const QByteArray& existing,
                                      const std::vector<ReadingPair>& added, int& kept,
                                      int& written);

// The route's reading dictionary of an import: file (NUMBERyomi.csv) with the
// published readings of the route's stops added to what it already holds.
// out.file stays empty when none of the stops has a reading.
struct ImportedReadings
{
    QString file;
    QByteArray bytes;
    QString summary; // what was written, when file is set
};
std::optional<QString> routeReadings(const StopReadings& readings, const QString& file,
                                     const QStringList& stopNames, ImportedReadings& out);

} // namespace hy3
