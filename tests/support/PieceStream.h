// A feed file's stream that hands out its bytes a few at a time, so that a
// table meets every place a piece can break.
#pragma once

#include "tools/GtfsFeed.h"

#include <QByteArray>
#include <algorithm>
#include <utility>

class PieceStream : public hy3::GtfsFileStream
{
public:
    PieceStream(QByteArray bytes, qsizetype piece) : m_bytes(std::move(bytes)), m_piece(piece) {}
    std::optional<QString> readSome(QByteArray& to, qint64 max, qint64& got) override
    {
        got = std::min<qint64>({max, m_piece, m_bytes.size() - m_at});
        to.append(m_bytes.sliced(m_at, static_cast<qsizetype>(got)));
        m_at += static_cast<qsizetype>(got);
        return std::nullopt;
    }

private:
    QByteArray m_bytes;
    qsizetype m_piece;
    qsizetype m_at = 0;
};
