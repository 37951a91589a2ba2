// A read-only number field for values that change many times a second (measurement
// indicators). It looks like a spin box without buttons but setting a value only stores
// it: the field is repainted at the window's next frame, and the text is formatted and laid
// out only then.
#pragma once

#include <QFrame>
#include <QStaticText>
#include <limits>

class NumericDisplay : public QFrame {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

  public:
    explicit NumericDisplay(QWidget* parent = nullptr);

    // Rounded to the decimals and held inside the range, as a spin box holds its value.
    void setValue(double value);
    double value() const { return value_; }
    void setDecimals(int decimals);
    int decimals() const { return decimals_; }
    void setMinimum(double minimum);
    double minimum() const { return minimum_; }
    void setMaximum(double maximum);
    double maximum() const { return maximum_; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }

    // A short word drawn small at the left (the verdict, so that it is not told by colour alone).
    void setMark(const QString& mark);
    QString mark() const { return mark_; }

    QString text() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void store(double value);
    // The value or the mark changed: the field is repainted at the next frame.
    void repaintAtFrame();
    void layOutText();

    double value_ = 0.0;
    int decimals_ = 2;
    // Without a range of its own an indicator shows whatever it is given.
    double minimum_ = std::numeric_limits<double>::lowest();
    double maximum_ = std::numeric_limits<double>::max();
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QString mark_;
    // The number, laid out once per value.
    QStaticText shown_;
    bool textStale_ = true;
    // The mark, laid out once for as long as it and the font stay the same.
    QFont markFont_;
    QStaticText markShown_;
    bool markStale_ = true;
};
