// Fuzz target for the whole reading step on any text: it never crashes, and
// no digit reaches the voice (every number is read out in kana).
#include "reading/ReadingStep.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<ReadingStep> step = ReadingStep::open();
    if (!step)
        std::abort(); // mecab-ipadic-utf8 is installed by scripts/install-deps
    static ReadingDictionary dictionary = [] {
        ReadingDictionary d;
        d.add({QStringLiteral("1丁目"), QStringLiteral("イッチョウメ"), {}, 1});
        d.add({QStringLiteral("桜"), QStringLiteral("サクラ"), {}, 2});
        return d;
    }();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Reading r = step->read(text, dictionary);
    for (const QChar c : r.kana) {
        if (c >= u'0' && c <= u'9')
            std::abort();
    }
    return 0;
}
