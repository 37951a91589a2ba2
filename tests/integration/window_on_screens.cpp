// The window on the screens, scales and system fonts people have: 1366x768 and 1920x1080
// screens, scale factors 1, 1.5 and 2, fonts of 10, 11 and 12 points. The window opens
// inside the screen's available area, every control lies inside the window, and no text
// is cut off. The screen and the scale are fixed when the application starts, so each
// combination runs in a process of its own: this test binary, started again with the
// combination in its environment and the screen in an offscreen configuration file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/ui/scrolled_panel.h"
#include "tests/integration/window_checks.h"
#include "tests/support/app_fixture.h"

namespace lt::testing {
namespace {

constexpr const char* kFontVariable = "LT_SCREEN_FONT_POINTS";

// One combination, checked in the process the parent test started for it.
class WindowOnScreen : public AppFixture {
  protected:
    void SetUp() override {
        const char* points = std::getenv(kFontVariable);
        if (!points) GTEST_SKIP() << "runs in the processes WindowOnScreens starts";
        QFont font = QApplication::font();
        font.setPointSizeF(std::atof(points));
        QApplication::setFont(font);
        AppFixture::SetUp();
        started_ = true;
        ShowStartupPanels();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (started_) AppFixture::TearDown();
    }

  private:
    bool started_ = false;
};

TEST_F(WindowOnScreen, OpensInsideTheScreenWithNothingCut) {
    QWidget* window = MainWindow();
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << "the window " << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
        << frame.y() << " on a screen of " << available.width() << "x" << available.height();
    // What shows of each control is on the screen; with room for the whole layout nothing
    // scrolls, and without it the layout keeps its size under the scroll bars.
    for (QWidget* w : VisibleWidgets(window)) {
        const QRect shown = w->visibleRegion().boundingRect();
        if (shown.isEmpty()) continue;
        EXPECT_TRUE(available.contains(QRect(w->mapToGlobal(shown.topLeft()), shown.size())))
            << w->objectName().toStdString() << " shows outside the screen";
    }
    const QSize needed = lt::platform::PanelContent(window)->minimumSizeHint();
    const QSize room = available.size() - (frame.size() - window->size());
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        EXPECT_TRUE(window->rect().contains(ContentRect(window)))
            << "the window " << window->width() << "x" << window->height()
            << " scrolls where the screen has room for all of it: " << needed.width() << "x"
            << needed.height() << " in " << room.width() << "x" << room.height();
    }
    EXPECT_TRUE(ContentRect(window).size().expandedTo(needed) == ContentRect(window).size())
        << "the layout is squeezed below what it needs";
    ExpectReadable(window, "the main window");
    ExpectPanelsReadableAsShown("");
}

struct Screen {
    int width;
    int height;
};

// The offscreen platform's configuration of one screen of `screen`'s pixels.
QString ScreenConfig(const QTemporaryDir& dir, const Screen& screen) {
    const QString path =
        dir.filePath(QString("screen-%1x%2.json").arg(screen.width).arg(screen.height));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QString(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1,
                   "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(screen.width)
                       .arg(screen.height)
                       .toUtf8());
    return path;
}

TEST(WindowOnScreens, EveryScreenScaleAndFont) {
    if (std::getenv(kFontVariable)) GTEST_SKIP();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Run {
        std::string where;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Run> runs;
    for (const Screen& screen : {Screen{1366, 768}, Screen{1920, 1080}}) {
        const QString config = ScreenConfig(dir, screen);
        for (const char* scale : {"1", "1.5", "2"}) {
            for (const char* points : {"10", "11", "12"}) {
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
                env.insert("QT_SCALE_FACTOR", scale);
                env.insert(kFontVariable, points);
                env.insert("HOME", dir.path());  // no settings of the user's
                auto process = std::make_unique<QProcess>();
                process->setProcessEnvironment(env);
                process->setProcessChannelMode(QProcess::MergedChannels);
                process->start(QCoreApplication::applicationFilePath(),
                               {"--gtest_filter=WindowOnScreen.*", "--gtest_brief=1"});
                runs.push_back({std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                                    " at scale " + scale + ", " + points + " pt",
                                std::move(process)});
            }
        }
    }
    for (Run& run : runs) {
        SCOPED_TRACE(run.where);
        ASSERT_TRUE(run.process->waitForFinished(60000));
        EXPECT_EQ(run.process->exitCode(), 0) << run.process->readAll().toStdString();
    }
}

}  // namespace
}  // namespace lt::testing
