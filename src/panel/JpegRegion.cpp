// libjpeg directly rather than Qt's reader: Qt's reader decodes the whole
// picture before cutting it, and cannot tell a file whose rows are missing
// (libjpeg fills them in with grey and only warns) from one that merely lacks
// its final end marker or carries data after it (phones' motion photos).
#include "panel/JpegRegion.h"

#include "core/Errors.h"

#include <QtGlobal>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace jpegregion {

namespace {

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool rowsMissing;
};

// Everything the decode changes lives here, outside the frame that calls
// setjmp, so that nothing of it is lost when an error jumps back.
struct Job
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    QImage image;
    int error = 0;
};

[[noreturn]] void jumpOut(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// The decoder ran out of coded data while it still needed some: the rest of
// the picture is missing, whatever marker ended the data.
void noteWarning(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER)
        reinterpret_cast<ErrorManager*>(cinfo->err)->rowsMissing = true;
}

void quiet(j_common_ptr) {}

int numberFor(int messageCode)
{
    switch (messageCode) {
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
    case JERR_WIDTH_OVERFLOW:
        return err::OutOfMemory;
    default:
        return err::InvalidPicture;
    }
}

// Adobe's CMYK JPEGs, which are most of them, store the inks inverted.
QRgb fromInvertedCmyk(const JSAMPLE* p)
{
    const int k = p[3];
    return qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
}

void run(Job& job, const QByteArray& bytes, QSize region, long memoryLimitBytes)
{
    jpeg_decompress_struct& c = job.cinfo;
    c.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = jumpOut;
    job.errors.pub.emit_message = noteWarning;
    job.errors.pub.output_message = quiet;
    job.errors.rowsMissing = false;
    if (setjmp(job.errors.jump)) {
        job.error = numberFor(job.errors.pub.msg_code);
        job.image = QImage();
        jpeg_destroy_decompress(&c);
        return;
    }
    jpeg_create_decompress(&c);
    c.mem->max_memory_to_use = memoryLimitBytes;
    jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&c, TRUE);
    const bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
    // Four bytes a pixel, opaque, in QImage::Format_RGB32's order.
    c.out_color_space =
        cmyk ? JCS_CMYK : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB);
    jpeg_start_decompress(&c);
    if (job.errors.rowsMissing) { // a progressive file is read whole by now
        job.error = err::InvalidPicture;
        jpeg_destroy_decompress(&c);
        return;
    }
    if (c.output_width > JDIMENSION(region.width())) {
        // Only the columns shown are decoded; the crop keeps whole blocks, so
        // it may leave more than asked for.
        JDIMENSION x = 0;
        JDIMENSION width = JDIMENSION(region.width());
        jpeg_crop_scanline(&c, &x, &width);
    }
    const int columns = int(std::min<JDIMENSION>(c.output_width, JDIMENSION(region.width())));
    const int rows = int(std::min<JDIMENSION>(c.output_height, JDIMENSION(region.height())));
    job.image = QImage(columns, rows, QImage::Format_RGB32);
    if (job.image.isNull()) {
        job.error = err::OutOfMemory;
        jpeg_destroy_decompress(&c);
        return;
    }
    JSAMPARRAY line = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                             c.output_width * JDIMENSION(c.output_components), 1);
    while (int(c.output_scanline) < rows && !job.errors.rowsMissing) {
        const int y = int(c.output_scanline);
        if (jpeg_read_scanlines(&c, line, 1) != 1)
            break;
        uchar* out = job.image.scanLine(y);
        if (cmyk) {
            auto* pixel = reinterpret_cast<QRgb*>(out);
            for (int x = 0; x < columns; ++x)
                pixel[x] = fromInvertedCmyk(line[0] + 4 * x);
        } else {
            std::memcpy(out, line[0], size_t(columns) * 4);
        }
    }
    if (job.errors.rowsMissing || int(c.output_scanline) < rows) {
        job.error = err::InvalidPicture;
        job.image = QImage();
    }
    // The rows below the region are never decoded.
    jpeg_destroy_decompress(&c);
}

} // namespace

Result decodeTopLeft(const QByteArray& bytes, QSize region, long memoryLimitBytes)
{
    Job job;
    std::memset(&job.cinfo, 0, sizeof job.cinfo);
    run(job, bytes, region, memoryLimitBytes);
    return {std::move(job.image), job.error};
}

} // namespace jpegregion
