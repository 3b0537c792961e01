// Reads a user's panel picture (BMP, GIF, JPEG or PNG, told by its content)
// for the main window: at most the window's 630 x 240 from its top-left
// corner. Failures come back as the program's error numbers.
#pragma once

#include <QImage>
#include <QString>

namespace panelimage {

inline constexpr int kPanelWidth = 630;
inline constexpr int kPanelHeight = 240;
// Larger pictures are refused as too large (error 7) before they are decoded;
// not JPEGs, of which only the part shown is decoded.
inline constexpr qint64 kMaxPixels = qint64{4096} * 4096;
// What the decoder may allocate for a picture whose size it cannot tell first,
// and for a progressive JPEG's scans.
inline constexpr int kAllocationLimitMB = 256;
// No picture file of at most kMaxPixels is larger (an uncompressed 32-bit
// bitmap and its headers); a longer file is not read.
inline constexpr qint64 kMaxFileBytes = kMaxPixels * 4 + 1024 * 1024;

struct Result
{
    QImage image;  // null on failure
    int error = 0; // 0, or 52, 53, 57, 68, 75, 76, 481, 7
};

Result loadPanelImage(const QString& path);

} // namespace panelimage
