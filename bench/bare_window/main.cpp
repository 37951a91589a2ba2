// A plain Qt window of the main window's smallest size, painted grey: what launching any
// Qt widgets program to its first paint costs on this machine, for bench_startup_paint.
// Prints "first-paint <ns>" by the same mark as the program's --report-first-paint.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "platform/ui/first_paint_mark.h"

namespace {

class BareWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::lightGray); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(1340, 680);
    new lt::platform::FirstPaintMark(&window);
    window.show();
    return QApplication::exec();
}
