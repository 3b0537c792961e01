/*
 * Turns the settings records into the bytes of the settings file and back. encode and decode walk
 * the same sequence: the option fields, the tail fields, the cell count and the digit fields. Each
 * hands a small lambda to shared field lists, so the type of a record's field alone decides how it
 * is stored. Writer appends to a growing buffer; Reader keeps a position and two flags, which
 * decode looks at only after the last field.
 */
#include "settings/SettingsCodec.h"

#include "text/Sjis.h"

#include <QtEndian>
#include <limits>
#include <type_traits>

namespace settingscodec {

namespace {

class Writer
{
public:
    template <class T> void integer(T value)
    {
        static_assert(std::is_integral_v<T>);
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        m_out.append(bytes, sizeof(T));
    }

    void text(const QString& value)
    {
        const QByteArray bytes = sjis::fromUnicode(value);
        // The prefix counts bytes, not characters, so the check has to follow the conversion.
        // 65535 still fits; 65536 would become 0 in the cast below.
        if (bytes.size() > std::numeric_limits<uint16_t>::max())
            throw AppError(err::Overflow);
        integer(static_cast<uint16_t>(bytes.size()));
        m_out.append(bytes);
    }

    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

// Reading past the end yields zeros and marks the read as short.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    template <class T> T integer()
    {
        static_assert(std::is_integral_v<T>);
        if (m_bytes.size() - m_pos < static_cast<qsizetype>(sizeof(T))) {
            m_short = true;
            // From the end every later read is short too, so no field is taken from the middle of
            // a cut one.
            m_pos = m_bytes.size();
            return T{};
        }
        const T value = qFromLittleEndian<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return value;
    }

    QString text()
    {
        // If the length itself is cut off, n is 0 and the text comes back empty, with the short
        // mark already set.
        const qsizetype n = integer<uint16_t>();
        if (m_bytes.size() - m_pos < n) {
            m_short = true;
            m_pos = m_bytes.size();
            return {};
        }
        const QByteArray bytes = m_bytes.sliced(m_pos, n).toByteArray();
        m_pos += n;
        // Stays false once one text fails, whatever the later ones give.
        m_lossless = m_lossless && sjis::isCanonical(bytes);
        return sjis::toUnicode(bytes);
    }

    bool isShort() const { return m_short; }
    bool lossless() const { return m_lossless; }
    qsizetype position() const { return m_pos; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_short = false;
    bool m_lossless = true;
};

// The one list of the fields after OptionInfo, in file order, for both directions.
template <class Records, class Io> void tailFields(Records& r, Io&& io)
{
    auto& c = r.ctrlDataInfo;
    io(c.EntryMode);
    io(c.ScrollSpeed);
    io(c.ScrollWait);
    io(c.NightFare);
    io(c.PreviewOpen);
    io(c.WinLeft);
    io(c.WinTop);
    io(r.formInfo.WinLeft);
    io(r.formInfo.WinTop);
    for (auto& colour : r.CustomColors)
        io(colour);
}

template <class Records, class Io> void digitFields(Records& r, Io&& io)
{
    for (auto& d : r.degitInfo) {
        io(d.Shift);
        io(d.ZeroMode);
        io(d.FillZero);
    }
}

} // namespace

QByteArray encode(const SettingsRecords& r)
{
    Writer w;
    const auto put = [&w](const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, QString>)
            w.text(field);
        else
            w.integer(field);
    };
    forEachOptionField(r.optionInfo, [&put](Opt, const auto& field) { put(field); });
    tailFields(r, put);
    w.integer(kWrittenDegitCount);
    digitFields(r, put);
    return w.take();
}

Decoded decode(QByteArrayView bytes)
{
    Decoded out;
    SettingsRecords r;
    Reader in(bytes);
    const auto get = [&in](auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, QString>)
            field = in.text();
        else
            field = in.integer<T>();
    };
    forEachOptionField(r.optionInfo, [&get](Opt, auto& field) { get(field); });
    tailFields(r, get);
    // Has to be read although it steers nothing: it moves the position on to the first digit
    // entry.
    const int16_t storedCount = in.integer<int16_t>();
    // Exactly 24 entries, whatever the stored count says.
    digitFields(r, get);

    out.length = in.position();
    // One check after all fields is enough because the mark is never cleared. The partly filled r
    // is dropped, and out.records keeps its defaults.
    if (in.isShort()) {
        out.error = AppError(err::InputPastEnd);
        return out;
    }
    out.records = std::move(r);
    out.storedDegitCount = storedCount;
    out.lossless = in.lossless() && storedCount == kWrittenDegitCount;
    return out;
}

} // namespace settingscodec
