// Text at the program's boundaries: files and the companion library speak
// Shift-JIS (code page 932); inside, text is QString. Byte counts and two-byte
// units of stop names are always taken on the converted bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace sjis {

// A character that code page 932 cannot hold becomes one '?' (0x3F).
QByteArray fromUnicode(const QString& text);

// Bytes that are not valid Shift-JIS decode to U+FFFD, one per bad byte.
QString toUnicode(const QByteArray& bytes);

// True when the bytes decode without replacement and encode back unchanged.
bool isCanonical(const QByteArray& bytes);

// The first character of text that code page 932 cannot hold, or a null
// QString when every character fits.
QString firstUnmappable(const QString& text);

} // namespace sjis

// The companion library's byte functions, on Shift-JIS bytes.
int LenB_ASCII(const QByteArray& bytes);
// Bytes from the 1-based start for length bytes; fewer at the end, none beyond.
QByteArray MidB_ASCII(const QByteArray& bytes, int start, int length);
