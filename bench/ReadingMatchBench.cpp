// How many stop names the reading step reads as their operator publishes
// them (translations.txt, ja-Hrkt), compared as a listener hears them: MeCab
// alone (the baseline), the reading step without any dictionary, and the
// step with the feed's readings imported as a dictionary.
//   reading_match_bench FEED... [--misses]
#include "reading/Kana.h"
#include "reading/ReadingStep.h"
#include "tools/GtfsReadings.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

double percent(int part, int whole)
{
    // The 100.0 makes the division a floating-point one, so 1 of 8 gives 12.5; a feed without
    // published readings has whole 0 and gets 0.0 instead of a division by zero.
    return whole ? 100.0 * part / whole : 0.0;
}

} // namespace

// Exits with 2 when no feed is named, 1 when the dictionary or one of the feeds cannot be read,
// and 0 otherwise.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList feeds = app.arguments().mid(1);
    // Taking the flag out wherever it stands leaves only paths in feeds, so the flag alone still
    // counts as no feed.
    const bool misses = feeds.removeAll(QStringLiteral("--misses")) > 0;
    if (feeds.isEmpty()) {
        std::fprintf(stderr, "usage: reading_match_bench FEED... [--misses]\n");
        return 2;
    }
    const auto step = ReadingStep::open();
    if (!step) {
        std::fprintf(stderr, "MeCab's IPA dictionary does not open\n");
        return 1;
    }
    // A feed that fails sets this and is skipped; the remaining feeds are still measured, so
    // figures can be printed although the exit code is 1.
    int status = 0;
    for (const QString& path : feeds) {
        hy3::GtfsFeed feed;
        hy3::StopReadings readings;
        if (auto error = feed.open(path); error) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            status = 1;
            continue;
        }
        if (auto error = hy3::readStopReadings(feed, readings)) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            status = 1;
            continue;
        }
        // Built anew for each feed, from the very names measured below, so one feed's readings
        // cannot help another's score.
        ReadingDictionary imported;
        for (auto it = readings.byName.cbegin(); it != readings.byName.cend(); ++it)
            imported.add({it.key(), it.value(), QStringLiteral("translations.txt"), 0});

        int baseline = 0, rules = 0, withDictionary = 0, heardBaseline = 0, heardRules = 0;
        const int total = static_cast<int>(readings.byName.size());
        QStringList names = readings.byName.keys();
        names.sort();
        for (const QString& name : names) {
            const QString published = kana::spokenKey(readings.byName.value(name));
            // The looser key, which also takes a doubled vowel as a long one; a reading must be
            // keyed with the same flag to be comparable.
            const QString heard = kana::spokenKey(readings.byName.value(name), true);
            const QString before = step->mecabOnly(name);
            const QString after = step->kana(name);
            baseline += kana::spokenKey(before) == published;
            heardBaseline += kana::spokenKey(before, true) == heard;
            heardRules += kana::spokenKey(after, true) == heard;
            const bool ok = kana::spokenKey(after) == published;
            rules += ok;
            withDictionary += kana::spokenKey(step->kana(name, imported)) == published;
            // Judged by the strict key, so a name that matches only by the looser one is listed
            // too. "worse" marks a name that MeCab alone had right.
            if (misses && !ok)
                std::printf("%s  %s  published %s  read %s\n",
                            kana::spokenKey(before) == published ? "worse" : "miss ",
                            qPrintable(name), qPrintable(readings.byName.value(name)),
                            qPrintable(after));
        }
        std::printf("%s: %d stop names with a published reading\n", qPrintable(path), total);
        std::printf("  MeCab alone (before):            %4d  %5.1f %%\n", baseline,
                    percent(baseline, total));
        // With 60 matches before and 75 now the factor is 1.25; with none before it prints 0.00.
        std::printf("  reading step, no dictionary:     %4d  %5.1f %%  (%.2f x before)\n", rules,
                    percent(rules, total), baseline ? double(rules) / baseline : 0.0);
        std::printf("  also a doubled vowel as a long one (オオ as オー):\n");
        std::printf("  MeCab alone (before):            %4d  %5.1f %%\n", heardBaseline,
                    percent(heardBaseline, total));
        std::printf("  reading step, no dictionary:     %4d  %5.1f %%\n", heardRules,
                    percent(heardRules, total));
        // Counted with the strict key, so it compares with the first two figures.
        std::printf("  with the feed's readings imported: %4d  %5.1f %%\n", withDictionary,
                    percent(withDictionary, total));
    }
    return status;
}
