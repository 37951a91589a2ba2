// HOLD: a graph keeps showing the picture it had while the logic goes on plotting into it.
// The picture is a copy of the data layer's plots and items, on a layer of its own above
// the data layer, which is hidden meanwhile; the copies can still be zoomed and measured.
#pragma once

#include <vector>

class QCPAbstractItem;
class QCPAbstractPlottable;
class QCPLayer;
class QCustomPlot;

namespace lt::platform {

class HeldPicture {
  public:
    // Copies what `live` shows and hides it.
    HeldPicture(QCustomPlot* plot, QCPLayer* live);
    // Removes the copies and shows `live` again.
    ~HeldPicture();
    HeldPicture(const HeldPicture&) = delete;
    HeldPicture& operator=(const HeldPicture&) = delete;

    // The copied plots, in drawing order.
    const std::vector<QCPAbstractPlottable*>& plottables() const { return plottables_; }

  private:
    QCustomPlot* plot_;
    QCPLayer* live_;
    QCPLayer* layer_ = nullptr;
    std::vector<QCPAbstractPlottable*> plottables_;
    std::vector<QCPAbstractItem*> items_;
};

}  // namespace lt::platform
