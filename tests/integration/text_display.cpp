// The status line's field keeps the style's panel as a picture and draws its text itself:
// what it shows must be what a line edit with the same settings shows, in every state,
// palette and style sheet, and never a stale picture or text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <functional>

#include "platform/ui/text_display.h"

namespace {

struct Case {
    const char* what;
    std::function<void(QLineEdit*)> change;
};

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7f, 0x7f, 0x7f));
    return dark;
}

// Applied one after the other, so that each case also repaints over the one before.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"as made", [](QLineEdit*) {}},
        {"drawn again from the picture", [](QLineEdit*) {}},
        {"another text", [](QLineEdit* f) { f->setText("Data-Recorder active!   Sample: 18"); }},
        {"wider", [](QLineEdit* f) { f->resize(420, 24); }},
        {"taller, another font",
         [](QLineEdit* f) {
             f->resize(420, 30);
             f->setFont(QFont(f->font().family(), 11, QFont::Bold));
         }},
        {"centred", [](QLineEdit* f) { f->setAlignment(Qt::AlignCenter); }},
        {"right", [](QLineEdit* f) { f->setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"top", [](QLineEdit* f) { f->setAlignment(Qt::AlignLeft | Qt::AlignTop); }},
        {"bottom", [](QLineEdit* f) { f->setAlignment(Qt::AlignLeft | Qt::AlignBottom); }},
        {"empty", [](QLineEdit* f) { f->setText(QString()); }},
        {"dimmed",
         [](QLineEdit* f) {
             f->setText("Timeout RS232-Line!");
             f->setEnabled(false);
         }},
        {"dark palette", [](QLineEdit* f) { f->setPalette(DarkPalette()); }},
        {"dark palette, enabled", [](QLineEdit* f) { f->setEnabled(true); }},
        {"light palette again", [](QLineEdit* f) { f->setPalette(QPalette()); }},
        {"colours by style sheet",
         [](QLineEdit* f) {
             f->setStyleSheet("#StatusLine { color: #ffffff; background-color: #008000; }");
         }},
        {"style sheet gone", [](QLineEdit* f) { f->setStyleSheet(QString()); }},
        {"wider than the field",
         [](QLineEdit* f) { f->setText(QString("Parameter read from file! ").repeated(6)); }},
        {"fits again", [](QLineEdit* f) { f->setText("Simulated sensor"); }},
        {"selected", [](QLineEdit* f) { f->selectAll(); }},
        {"no frame",
         [](QLineEdit* f) {
             f->deselect();
             f->setFrame(false);
         }},
    };
    return cases;
}

// Both fields in a panel of their own, with or without a panel style sheet (the panels
// have one: their children are drawn through the style sheet's style).
void ExpectLooksAsLineEdit(const QString& panelStyle) {
    QWidget panel;
    panel.setStyleSheet(panelStyle);
    QLineEdit plain(&panel);
    TextDisplay shown(&panel);
    for (QLineEdit* field : {&plain, static_cast<QLineEdit*>(&shown)}) {
        field->setObjectName("StatusLine");
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setText("Data-Recorder active!   Sample: 17");
        field->resize(300, 24);
    }
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        c.change(&plain);
        c.change(&shown);
        EXPECT_TRUE(shown.grab().toImage() == plain.grab().toImage());
    }
}

TEST(TextDisplay, LooksAsALineEditWithTheSameSettings) {
    ExpectLooksAsLineEdit(QString());
}

TEST(TextDisplay, LooksAsALineEditUnderAPanelStyleSheet) {
    ExpectLooksAsLineEdit("QPushButton { border: 1px solid palette(mid); border-radius: 3px; }");
}

}  // namespace
