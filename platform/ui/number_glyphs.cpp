/*
 * Turns short text into a glyph run by placing cached glyphs side by side. layOut asks lookUp for
 * each character and gives up at the first without a glyph; setFont must come first.
 */
#include "platform/ui/number_glyphs.h"

void NumberGlyphs::setFont(const QFont& font) {
    raw_ = QRawFont::fromFont(font);
    // Glyph indexes mean nothing in another font.
    glyphs_.clear();
}

bool NumberGlyphs::lookUp(QChar character, Glyph* glyph) {
    const auto known = glyphs_.constFind(character.unicode());
    if (known != glyphs_.constEnd()) {
        *glyph = *known;
        return glyph->index != 0;
    }
    Glyph found;
    if (raw_.isValid() && !character.isSurrogate()) {
        const QList<quint32> indexes = raw_.glyphIndexesForString(QString(character));
        // Index 0 is a font's missing glyph.
        if (indexes.size() == 1 && indexes.front() != 0) {
            found.index = indexes.front();
            found.advance = raw_.advancesForGlyphIndexes(indexes).front().x();
        }
    }
    // Failures are stored too, so a missing character is searched for once per font.
    glyphs_.insert(character.unicode(), found);
    *glyph = found;
    return found.index != 0;
}

// Advances of 7, 7 and 3 put glyphs at 0, 7 and 14, width 17. On false, run and width stay
// untouched.
bool NumberGlyphs::layOut(const QString& text, QGlyphRun* run, qreal* width) {
    indexes_.clear();
    positions_.clear();
    qreal x = 0;
    for (const QChar character : text) {
        Glyph glyph;
        if (!lookUp(character, &glyph)) return false;
        indexes_.append(glyph.index);
        positions_.append(QPointF(x, 0));
        x += glyph.advance;
    }
    run->setRawFont(raw_);
    run->setGlyphIndexes(indexes_);
    run->setPositions(positions_);
    *width = x;
    return true;
}
