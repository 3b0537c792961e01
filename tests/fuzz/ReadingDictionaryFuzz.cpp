// Fuzz target for the reading dictionary and the number rules: any bytes parse
// without crashing; every bad line named is a line of the file; every entry
// taken has a written form, a reading the dictionary accepts, and is found
// again by its own written form; numbers read from any digits are kana.
#include "reading/Kana.h"
#include "reading/Numbers.h"
#include "reading/ReadingDictionary.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<ReadingDictionaryProblem> problems;
    const ReadingDictionary d =
        ReadingDictionary::parse(bytes, QStringLiteral("yomi.csv"), &problems);
    const int lines = int(bytes.count('\n')) + 1;
    for (const auto& p : problems) {
        if (p.line < 1 || p.line > lines || p.what.isEmpty())
            std::abort();
    }
    if (d.size() + problems.size() > size_t(lines))
        std::abort();

    // The bytes as a text: every digit run read as a number, with and without a counter.
    const QString text = QString::fromUtf8(bytes);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit() || text[i].unicode() > u'9') {
            if (const ReadingEntry* e = d.longestMatch(QStringView(text).sliced(i))) {
                if (e->written.isEmpty() || !ReadingDictionary::acceptedReading(e->reading) ||
                    d.find(e->written) != e)
                    std::abort();
            }
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && text[j] >= u'0' && text[j] <= u'9' &&
               j - i < numbers::kLongestNumber)
            ++j;
        const QStringView digits = QStringView(text).sliced(i, j - i);
        const auto counter = numbers::counterAt(QStringView(text).sliced(j));
        const QString spoken =
            counter ? numbers::withCounter(digits, counter->written) : numbers::reading(digits);
        if (spoken.isEmpty() || kana::spokenKey(spoken).size() != spoken.size())
            std::abort(); // only katakana, no digit left
        i = j;
    }
    return 0;
}
