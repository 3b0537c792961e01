// Rasterises one Shift-JIS character unit into the 16 x 16 dots of the
// stop-name strip through FreeType: Shinonome 16-dot bitmap faces first,
// IPA outlines rendered monochrome for what those faces lack, among them
// every half-width Mincho character.
#pragma once

#include "widgets/Glyph16.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

// Font files by role; an empty path is a face that is not there.
struct GlyphFaceFiles
{
    QString gothic;        // shnmk16
    QString gothicBold;    // shnmk16b
    QString mincho;        // shnmk16min
    QString minchoBold;    // shnmk16minb
    QString half;          // shnm8x16r, single-byte Gothic characters
    QString halfBold;      // shnm8x16rb
    QString outlineGothic; // ipag.ttf
    QString outlineMincho; // ipam.ttf

    // Looks every file up by name in folders, each searched with its subfolders.
    static GlyphFaceFiles locate(const QStringList& folders);
    // The system font folder of the bitmap faces, the IPA folders and the
    // fonts folders of the XDG data locations.
    static QStringList standardFolders();
    // locate(standardFolders()), looked up once.
    static const GlyphFaceFiles& standard();
};

class GlyphRenderer
{
public:
    // The standard faces, looked up and opened when the first unit is drawn:
    // a strip that shows no name costs no font work.
    GlyphRenderer();
    explicit GlyphRenderer(const GlyphFaceFiles& files);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // The unit's dots as they stand on the strip: transposed units come back
    // already mirrored. An empty unit has no dots. Results are cached.
    Glyph16 render(const QByteArray& unit, int16_t fontMode, bool bold);

private:
    Glyph16 rasterise(const QByteArray& unit, int16_t fontMode, bool bold);

    struct Faces;
    Faces& faces();
    std::optional<GlyphFaceFiles> m_files; // unset: the standard faces
    std::unique_ptr<Faces> m_faces;
    QHash<QByteArray, Glyph16> m_cache;
};
