// FreeType faces are opened lazily by file name: Debian's fontconfig hides
// bitmap faces, so the Shinonome files cannot be found through it.
#include "widgets/GlyphRenderer.h"

#include "text/Sjis.h"
#include "widgets/GlyphRules.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The values index m_faces, so their order must match the path list in the Faces constructor, and
// kRoleCount their number.
enum Role
{
    Gothic,
    GothicBold,
    Mincho,
    MinchoBold,
    Half,
    HalfBold,
    OutlineGothic,
    OutlineMincho
};
constexpr int kRoleCount = 8;

// Looks for the names directly in each folder first, which avoids walking whole trees in the usual
// case, and only then searches the subfolders. Earlier folders win in both passes. An empty result
// means not found, and face() takes it as a missing face.
QString findFile(const QStringList& folders, const QStringList& names)
{
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            const QFileInfo direct(folder + QLatin1Char('/') + name);
            if (direct.isFile())
                return direct.absoluteFilePath();
        }
    }
    for (const QString& folder : folders) {
        QDirIterator it(folder, names, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext())
            return it.next();
    }
    return {};
}

QStringList bitmapNames(const char* base)
{
    const QString b = QString::fromLatin1(base);
    return {b + QStringLiteral(".pcf.gz"), b + QStringLiteral(".pcf")};
}

} // namespace

GlyphFaceFiles GlyphFaceFiles::locate(const QStringList& folders)
{
    GlyphFaceFiles f;
    f.gothic = findFile(folders, bitmapNames("shnmk16"));
    f.gothicBold = findFile(folders, bitmapNames("shnmk16b"));
    f.mincho = findFile(folders, bitmapNames("shnmk16min"));
    f.minchoBold = findFile(folders, bitmapNames("shnmk16minb"));
    f.half = findFile(folders, bitmapNames("shnm8x16r"));
    f.halfBold = findFile(folders, bitmapNames("shnm8x16rb"));
    f.outlineGothic = findFile(folders, {QStringLiteral("ipag.ttf")});
    f.outlineMincho = findFile(folders, {QStringLiteral("ipam.ttf")});
    return f;
}

QStringList GlyphFaceFiles::standardFolders()
{
    QStringList folders{QStringLiteral("/usr/share/fonts/X11/misc"),
                        QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic"),
                        QStringLiteral("/usr/share/fonts/opentype/ipafont-mincho")};
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/fonts"));
    return folders;
}

// The disk is searched once per process, on the first call; fonts installed later are not noticed
// until a restart.
const GlyphFaceFiles& GlyphFaceFiles::standard()
{
    static const GlyphFaceFiles files = locate(standardFolders());
    return files;
}

// Owns the FreeType library and its faces, each opened at the first draw that asks for its role.
// Copying is barred because two owners would release the same handles.
struct GlyphRenderer::Faces
{
    struct Face
    {
        QString path;
        // Set by the first attempt even if it fails, so a missing file is not opened again for
        // every character.
        bool tried = false;
        FT_Face face = nullptr;
        // Dots from the top of the cell down to the baseline; the real figure is filled in when
        // the face opens.
        int ascender = 14;
    };

    explicit Faces(const GlyphFaceFiles& files)
    {
        m_ok = FT_Init_FreeType(&m_library) == 0;
        const std::array<QString, kRoleCount> paths{
            files.gothic, files.gothicBold, files.mincho,        files.minchoBold,
            files.half,   files.halfBold,   files.outlineGothic, files.outlineMincho};
        for (int r = 0; r < kRoleCount; ++r)
            m_faces[static_cast<size_t>(r)].path = paths[static_cast<size_t>(r)];
    }
    ~Faces()
    {
        // Faces belong to the library, so they are released before it.
        for (Face& f : m_faces)
            if (f.face)
                FT_Done_Face(f.face);
        if (m_ok)
            FT_Done_FreeType(m_library);
    }
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    // The opened face of a role, or nullptr when its file is missing or unreadable.
    FT_Face face(Role role)
    {
        Face& f = m_faces[static_cast<size_t>(role)];
        if (f.tried)
            return f.face;
        f.tried = true;
        if (!m_ok || f.path.isEmpty())
            return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, QFile::encodeName(f.path).constData(), 0, &face) != 0)
            return nullptr;
        // An outline is scaled to 16 pixels per em. A bitmap face has fixed sizes, so its first is
        // taken. Its first charmap is set by hand because FreeType selects only a Unicode one by
        // itself, and these faces are addressed by JIS code or plain byte.
        const bool ready = FT_IS_SCALABLE(face)
                               ? FT_Set_Pixel_Sizes(face, 0, 16) == 0
                               : face->num_fixed_sizes > 0 && face->num_charmaps > 0 &&
                                     FT_Select_Size(face, 0) == 0 &&
                                     FT_Set_Charmap(face, face->charmaps[0]) == 0;
        if (!ready) {
            FT_Done_Face(face);
            return nullptr;
        }
        f.face = face;
        // Font units are scaled to 16 pixels: 1802 of 2048 gives 14.08, hence 14. The bitmap
        // metric is in 1/64 pixel: 896 >> 6 is also 14.
        f.ascender = FT_IS_SCALABLE(face)
                         ? static_cast<int>(std::lround(face->ascender * 16.0 / face->units_per_EM))
                         : static_cast<int>(face->size->metrics.ascender >> 6);
        return face;
    }
    int ascender(Role role) const { return m_faces[static_cast<size_t>(role)].ascender; }

    // Draws glyph code of role with its cell's top-left at (x, y); false when
    // the face or the glyph is not there. smear: bold by a 1-dot smear right.
    bool draw(Glyph16& scratch, Role role, FT_ULong code, int x, int y, bool smear)
    {
        // Has to run before ascender(role) is read below, as opening the face is what sets it.
        FT_Face f = face(role);
        if (!f || code == 0)
            return false;
        const FT_UInt index = FT_Get_Char_Index(f, code);
        // Index 0 is the font's missing-glyph shape; drawing it would leave a box and keep the
        // callers from trying the next face.
        if (index == 0 || FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return false;
        FT_GlyphSlot slot = f->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
            return false;
        const FT_Bitmap& bm = slot->bitmap;
        const int left = x + slot->bitmap_left;
        // bitmap_top counts upwards from the baseline: with y 0, ascender 14 and bitmap_top 12,
        // the first row lands on row 2.
        const int top = y + ascender(role) - slot->bitmap_top;
        const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const unsigned char* line =
                bm.buffer + static_cast<ptrdiff_t>(bm.pitch < 0 ? bm.rows - 1 - row : row) * pitch;
            for (unsigned col = 0; col < bm.width; ++col) {
                // Mono rows hold eight dots per byte, leftmost in the high bit: column 10 is bit 5
                // of byte 1. Grey pixels count as ink from half intensity.
                const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? (line[col >> 3] >> (7 - (col & 7)) & 1) != 0
                                     : bm.pixel_mode == FT_PIXEL_MODE_GRAY && line[col] >= 128;
                if (!ink)
                    continue;
                const int px = left + static_cast<int>(col);
                const int py = top + static_cast<int>(row);
                // Dots outside the 16 x 16 cell are dropped by set, including a smear that would
                // fall in column 16.
                scratch.set(px, py);
                if (smear)
                    scratch.set(px + 1, py);
            }
        }
        // A glyph without ink, such as a space, also counts as drawn, so no other face is tried
        // for it.
        return true;
    }

    // Tries the bitmap faces of family, then its outline, then the other
    // family's: a missing face falls back rather than drawing nothing.
    bool drawDouble(Glyph16& scratch, const QByteArray& bytes, int x, int y, glyph::Family family,
                    bool bold)
    {
        // Each character needs two codes: the bitmap faces are looked up by JIS code, the outlines
        // by Unicode. The caller must pass exactly one two-byte character.
        const int jis =
            glyph::sjisToJis(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]));
        const FT_ULong unicode = unicodeOf(bytes);
        for (const glyph::Family fam : {family, other(family)}) {
            const bool gothic = fam == glyph::Family::Gothic;
            const Role regular = gothic ? Gothic : Mincho;
            const Role strong = gothic ? GothicBold : MinchoBold;
            // A real bold face is drawn without the smear; only when it fails is the regular one
            // thickened.
            if (bold && draw(scratch, strong, static_cast<FT_ULong>(jis), x, y, false))
                return true;
            if (draw(scratch, regular, static_cast<FT_ULong>(jis), x, y, bold))
                return true;
            if (draw(scratch, gothic ? OutlineGothic : OutlineMincho, unicode, x, y, bold))
                return true;
        }
        const QByteArray similar = standIn(bytes);
        return !similar.isEmpty() && drawDouble(scratch, similar, x, y, family, bold);
    }

    // The half-width bitmap face is Gothic and takes the byte itself. No
    // half-width Mincho bitmap face exists, so Mincho comes from the outline.
    bool drawSingle(Glyph16& scratch, uint8_t byte, int x, int y, glyph::Family family, bool bold)
    {
        const FT_ULong unicode = unicodeOf(QByteArray(1, static_cast<char>(byte)));
        if (family == glyph::Family::Mincho && draw(scratch, OutlineMincho, unicode, x, y, bold))
            return true;
        if (bold && draw(scratch, HalfBold, byte, x, y, false))
            return true;
        if (draw(scratch, Half, byte, x, y, bold))
            return true;
        // The last resort for either family. A Mincho request reaches it only after its own
        // outline and the Gothic bitmaps have failed.
        return draw(scratch, OutlineGothic, unicode, x, y, bold) ||
               draw(scratch, OutlineMincho, unicode, x, y, bold);
    }

private:
    // A look-alike for the few codes that no installed face draws.
    static QByteArray standIn(const QByteArray& bytes)
    {
        if (bytes == QByteArrayLiteral("\x87\x94")) // ∑ of NEC row 13: the Greek capital sigma
            return QByteArrayLiteral("\x83\xB0");
        return {};
    }
    static glyph::Family other(glyph::Family f)
    {
        return f == glyph::Family::Gothic ? glyph::Family::Mincho : glyph::Family::Gothic;
    }
    // Gives 0, which draw refuses, unless the bytes decode to exactly one code point other than
    // the replacement character. The bitmap faces can still draw such a character, as they do not
    // use this code.
    static FT_ULong unicodeOf(const QByteArray& bytes)
    {
        const QList<uint> ucs4 = sjis::toUnicode(bytes).toUcs4();
        if (ucs4.size() != 1 || ucs4[0] == 0xFFFD)
            return 0;
        return ucs4[0];
    }

    FT_Library m_library = nullptr;
    bool m_ok = false;
    std::array<Face, kRoleCount> m_faces;
};

GlyphRenderer::GlyphRenderer() = default;

GlyphRenderer::GlyphRenderer(const GlyphFaceFiles& files) : m_files(files) {}

// Put off until something is really rasterised, so creating a renderer neither searches for fonts
// nor starts FreeType. Files given to the constructor take precedence over the standard ones.
GlyphRenderer::Faces& GlyphRenderer::faces()
{
    if (!m_faces)
        m_faces = std::make_unique<Faces>(m_files ? *m_files : GlyphFaceFiles::standard());
    return *m_faces;
}

// Defined here because deleting Faces needs its complete type.
GlyphRenderer::~GlyphRenderer() = default;

Glyph16 GlyphRenderer::render(const QByteArray& unit, int16_t fontMode, bool bold)
{
    if (unit.isEmpty())
        return {};
    // The key is three bytes of settings followed by the unit, so different settings cannot share
    // an entry: mode 0x0102 in bold starts with 02 01 01.
    QByteArray key;
    key.reserve(unit.size() + 3);
    key.append(static_cast<char>(fontMode & 0xFF));
    key.append(static_cast<char>(fontMode >> 8 & 0xFF));
    key.append(bold ? '\1' : '\0');
    key.append(unit);
    const auto hit = m_cache.constFind(key);
    if (hit != m_cache.constEnd())
        return *hit;
    const Glyph16 dots = rasterise(unit, fontMode, bold);
    // A result without dots is kept too, so an undrawable unit does not go through all the faces
    // again.
    m_cache.insert(key, dots);
    return dots;
}

// Draws the planned bytes from left to right into one cell, 16 dots on for a pair and 8 for a
// single byte. Two single bytes with dx 0 therefore start at columns 0 and 8 and fill the cell.
// The draw results are ignored: a character no face has still takes up its width.
Glyph16 GlyphRenderer::rasterise(const QByteArray& unit, int16_t fontMode, bool bold)
{
    const glyph::UnitPlan plan = glyph::planUnit(unit, fontMode);
    Glyph16 scratch;
    const QByteArray& b = plan.bytes;
    int x = plan.dx;
    for (qsizetype i = 0; i < b.size();) {
        const auto lead = static_cast<uint8_t>(b[i]);
        // A lead byte at the end, or one without a valid trail byte, is drawn as a single byte, so
        // b[i + 1] is never read past the end.
        if (glyph::isLeadByte(lead) && i + 1 < b.size() &&
            glyph::isTrailByte(static_cast<uint8_t>(b[i + 1]))) {
            faces().drawDouble(scratch, b.mid(i, 2), x, plan.dy, plan.family, bold);
            x += 16;
            i += 2;
        } else {
            faces().drawSingle(scratch, lead, x, plan.dy, plan.family, bold);
            x += 8;
            i += 1;
        }
    }
    // Mirrored only once all is drawn, so the plan's offsets apply to the upright cell.
    return plan.transposed ? scratch.transposed() : scratch;
}
