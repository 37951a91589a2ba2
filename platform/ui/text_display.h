// A read-only line edit for a text that changes many times a second (the status line
// during a recording). It looks exactly as a line edit does, but keeps the style's panel
// (the rounded, antialiased frame that was most of a line edit's paint) as a picture and
// draws its text over it; the picture is drawn again when the size, state, palette or
// style change. Whenever it is more than a shown text (focus, a selection, a text wider
// than the field, a placeholder, margins or side widgets), it paints as a line edit.
#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QTextLayout>

class QStyleOptionFrame;

class TextDisplay : public QLineEdit {
    Q_OBJECT

  public:
    explicit TextDisplay(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool showsOnlyText() const;
    void layOutText();
    const QPixmap& panel(const QStyleOptionFrame& option, double ratio);

    QTextLayout layout_;
    bool layoutStale_ = true;
    // What the panel's picture was drawn for.
    struct PanelKey {
        QSize size;
        int state = 0;
        qint64 palette = 0;
        int lineWidth = 0;
        int features = 0;
        double ratio = 0;
        bool operator==(const PanelKey&) const = default;
    };
    QPixmap panel_;
    PanelKey panelKey_;
    bool panelStale_ = true;
};
