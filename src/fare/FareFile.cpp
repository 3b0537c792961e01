/*
 * Decodes a fare file from bytes and encodes records back into the same layout. parseFareFile
 * checks the count first, then takes the records one after another through Reader, whose position
 * moves forward with each read. Reader's reads do no bounds check of their own, so has must be
 * asked before them. A refused file yields no records at all.
 */
#include "fare/FareFile.h"

#include "core/Errors.h"
#include "text/Sjis.h"

namespace {

class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool has(qsizetype n) const { return m_bytes.size() - m_pos >= n; }
    qsizetype pos() const { return m_pos; }

    int16_t i16()
    {
        // Goes through uint8_t because plain char may be signed and would spread its sign into the
        // other byte. Low byte first: 2D 01 gives 0x012D, which is 301.
        const auto lo = static_cast<uint8_t>(m_bytes[m_pos]);
        const auto hi = static_cast<uint8_t>(m_bytes[m_pos + 1]);
        m_pos += 2;
        return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    uint16_t u16() { return static_cast<uint16_t>(i16()); }

    QByteArray take(qsizetype n)
    {
        QByteArray out(m_bytes.data() + m_pos, n);
        m_pos += n;
        return out;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

void put16(QByteArray& out, uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

} // namespace

FareFileResult parseFareFile(QByteArrayView bytes, int sectionNo)
{
    FareFileResult result;
    Reader in(bytes);
    // A file too short to hold the count holds no records: N reads as 0.
    const int n = in.has(2) ? in.i16() : 0;
    result.recordCount = n;
    if (n == 0) {
        result.status = FareFileStatus::NoRecords;
        return result;
    }
    // Section 5 needs a count of at least 6. With a section of 1 or more, negative counts stop
    // here too, so the reserve below never sees one.
    if (n - 1 < sectionNo) {
        result.status = FareFileStatus::SectionBeyondData;
        return result;
    }
    if (n > kFareRows) {
        result.status = FareFileStatus::TooManyRecords;
        return result;
    }

    result.records.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        StopRecord rec;
        bool complete = in.has(2);
        if (complete) {
            const qsizetype nameLength = in.u16();
            // The two length bytes are already read, hence the - 2: a 10-byte name needs 10 + 304
            // - 2 = 312 more bytes. This one check covers all the reads below.
            complete = in.has(nameLength + kFixedRecordBytes - 2);
            if (complete) {
                QByteArray raw = in.take(nameLength);
                rec.StopName = sjis::toUnicode(raw);
                result.rawNames.push_back(std::move(raw));
                rec.SeiriNum = in.i16();
                for (auto& v : rec.Fare)
                    v = in.i16();
            }
        }
        if (!complete) {
            result.status = FareFileStatus::Truncated;
            // The offset is the end of the data, not the start of the incomplete record.
            result.errorOffset = bytes.size();
            result.errorRecord = i;
            result.records.clear();
            result.rawNames.clear();
            return result;
        }
        result.records.push_back(std::move(rec));
    }
    return result;
}

QByteArray writeFareFile(const std::vector<StopRecord>& records)
{
    // The count is read back as a signed 16-bit number, so 32768 would turn negative.
    if (records.size() > 32767)
        throw AppError(err::Overflow);
    QByteArray out;
    put16(out, static_cast<uint16_t>(records.size()));
    for (const StopRecord& rec : records) {
        const QByteArray name = sjis::fromUnicode(rec.StopName);
        // Measured in converted bytes, not characters, because that is what the length field
        // counts.
        if (name.size() > 0xFFFF)
            throw AppError(err::Overflow);
        put16(out, static_cast<uint16_t>(name.size()));
        out.append(name);
        put16(out, static_cast<uint16_t>(rec.SeiriNum));
        for (int16_t v : rec.Fare)
            put16(out, static_cast<uint16_t>(v));
    }
    return out;
}
