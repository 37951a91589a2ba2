// A plain Qt window of the main window's smallest size, painted grey: what launching any
// Qt widgets program to its first paint costs on this machine, for bench_startup_paint.
// Prints "first-paint <ns>" (the steady clock) like the program's --report-first-paint.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class BareWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::lightGray);
        if (reported_) return;
        reported_ = true;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-paint %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    }

  private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(1340, 680);
    window.show();
    return QApplication::exec();
}
