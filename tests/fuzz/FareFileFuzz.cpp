// Fuzz target for the fare file reader: any bytes parse without crashing, and a
// file that loads with canonical Shift-JIS names writes back to its own bytes.
#include "fare/FareFile.h"
#include "text/Sjis.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Section 1 is the smallest keyable section: it refuses only what every section refuses.
    const FareFileResult r = parseFareFile(bytes, 1);
    if (r.status != FareFileStatus::Ok)
        return 0;
    if (r.records.size() != static_cast<size_t>(r.recordCount) ||
        r.rawNames.size() != r.records.size())
        std::abort();
    for (const QByteArray& name : r.rawNames) {
        if (!sjis::isCanonical(name))
            return 0;
    }
    const QByteArray written = writeFareFile(r.records);
    if (written.size() > bytes.size() || QByteArrayView(written) != bytes.first(written.size())) {
        std::fprintf(stderr, "round trip differs: %lld bytes written\n",
                     static_cast<long long>(written.size()));
        std::abort();
    }
    return 0;
}
