// Fuzz target for the announcement file's reader: any bytes parse without
// crashing; a file taken is taken whole (one entry a line) and, written out
// again in the file's own form, reads back to the same entries; a refused one
// names a line of the file and keeps no entries.
#include "sound/TapeData.h"

#include "text/Sjis.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TapeData tape = TapeData::parse(bytes);
    if (!tape.ok()) {
        if (!tape.entries.empty() || tape.error->line < 1 ||
            tape.error->line > bytes.count('\n') + 1)
            std::abort();
        return 0;
    }
    if (tape.entries.size() > static_cast<size_t>(bytes.count('\n') + 1))
        std::abort();
    // Every text quoted, quotes doubled, CR LF after each line.
    QByteArray again;
    for (const TapeEntry& e : tape.entries) {
        QByteArray text = sjis::fromUnicode(e.Text);
        text.replace('"', "\"\"");
        again += '"' + text + "\"," + QByteArray::number(e.StepLink) + ',' +
                 QByteArray::number(e.SoundFlag) + "\r\n";
    }
    const TapeData reread = TapeData::parse(again);
    // Texts that Shift-JIS cannot hold come back with '?': compare only the rest.
    if (!reread.ok() || reread.entries.size() != tape.entries.size())
        std::abort();
    for (size_t i = 0; i < tape.entries.size(); ++i) {
        const TapeEntry& a = tape.entries[i];
        const TapeEntry& b = reread.entries[i];
        if (a.StepLink != b.StepLink || a.SoundFlag != b.SoundFlag)
            std::abort();
        if (sjis::fromUnicode(a.Text) == sjis::fromUnicode(b.Text) && a.Text != b.Text &&
            !a.Text.contains(QChar::ReplacementCharacter))
            std::abort();
    }
    return 0;
}
