// Decodes only the top-left part of a JPEG that the panel shows, so that a
// photograph of any size takes memory for that part alone (a progressive
// JPEG, whose every scan must be kept, within a bound).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace jpegregion {

struct Result
{
    QImage image;  // at most region's size, from the top-left corner; null on failure
    int error = 0; // 0; 481 for a damaged file or rows of the region missing; 7 over the bound
};

Result decodeTopLeft(const QByteArray& bytes, QSize region, long memoryLimitBytes);

} // namespace jpegregion
