// The application style keeps line edits' panels as pictures: what it draws must be what
// the style it wraps draws, in every state and palette, and never a stale picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmapCache>
#include <QStyleFactory>
#include <functional>
#include <memory>

#include "platform/ui/frame_cache_style.h"

namespace {

// Sets the style on this one field and renders it off screen. The widget does not take ownership
// of the style, so the caller keeps it alive for as long as the field uses it.
QImage Drawn(QLineEdit* field, QStyle* style) {
    field->setStyle(style);
    return field->grab().toImage();
}

TEST(FrameCacheStyle, LineEditsLookAsTheWrappedStyleDrawsThem) {
    const QString name = QApplication::style()->name();
    // Two separate instances of the application's style, made by name: one draws directly, the
    // other sits beneath the cache. Any difference in the pictures then comes from the caching.
    std::unique_ptr<QStyle> plain(QStyleFactory::create(name));
    lt::platform::FrameCacheStyle cached(QStyleFactory::create(name));
    ASSERT_TRUE(plain);
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, Qt::white);
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> change;
    };
    // The changes add up, since the field is not reset between cases: "dimmed" is also 400 wide
    // and read-only, and "no frame" carries all the earlier changes. The order of the rows is
    // therefore part of what is tested.
    const Case cases[] = {
        {"as made", [](QLineEdit*) {}},
        {"wider", [](QLineEdit* f) { f->resize(400, 24); }},
        {"read-only", [](QLineEdit* f) { f->setReadOnly(true); }},
        {"dimmed", [](QLineEdit* f) { f->setEnabled(false); }},
        {"dark palette", [&](QLineEdit* f) { f->setPalette(dark); }},
        {"no frame", [](QLineEdit* f) { f->setFrame(false); }},
    };
    QLineEdit field(QStringLiteral("Data-Recorder active!   Sample: 17"));
    field.resize(300, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(&field);
        const QImage expected = Drawn(&field, plain.get());
        // Twice: once drawn into the picture, once from the picture.
        EXPECT_TRUE(Drawn(&field, &cached) == expected);
        // A picture kept under too coarse a key would show up here or in the next case as the look
        // of an earlier state.
        EXPECT_TRUE(Drawn(&field, &cached) == expected);
    }
    // Puts the field back on the application's style, so it no longer points to the two local
    // ones.
    field.setStyle(QApplication::style());
}

TEST(FrameCacheStyle, TheApplicationUsesItOnceOverItsOwnStyle) {
    const QString name = QApplication::style()->name();
    lt::platform::UseFrameCacheStyle();
    QStyle* style = QApplication::style();
    const auto* cached = dynamic_cast<lt::platform::FrameCacheStyle*>(style);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->baseStyle()->name(), name);
    // A second call must leave the same object in place. Wrapping again would put a new style in
    // front, and the pointer comparison would fail.
    lt::platform::UseFrameCacheStyle();
    EXPECT_EQ(QApplication::style(), style);
}

}  // namespace
