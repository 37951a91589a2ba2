// The glyphs of the few characters a number is written in, looked up once per font. A
// number that changes many times a second is then drawn from them as one glyph run,
// without the text layout and shaping that were most of an indicator's paint.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>

class NumberGlyphs {
  public:
    void setFont(const QFont& font);

    // `text` as a glyph run whose origin is the left end of its baseline, and its width;
    // false when a character has no glyph of its own in the font (a fallback font would
    // draw it), and then the text must be laid out as usual.
    bool layOut(const QString& text, QGlyphRun* run, qreal* width);

  private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    bool lookUp(QChar character, Glyph* glyph);

    QRawFont raw_;
    QHash<char16_t, Glyph> glyphs_;
    QList<quint32> indexes_;
    QList<QPointF> positions_;
};
