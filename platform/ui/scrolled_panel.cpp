#include "platform/ui/scrolled_panel.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <vector>

namespace lt::platform {

namespace {

constexpr const char* kScrollAreaName = "lt_panel_scroll";

// Moves every item of `from` into `to`, keeping the stretch factors and alignments.
void MoveItems(QBoxLayout* from, QBoxLayout* to) {
    std::vector<int> stretches;
    for (int i = 0; i < from->count(); ++i) stretches.push_back(from->stretch(i));
    while (QLayoutItem* item = from->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            to->addWidget(widget, 0, item->alignment());
            delete item;
        } else if (QLayout* layout = item->layout()) {
            to->addLayout(layout);
        } else {
            to->addItem(item);
        }
    }
    for (int i = 0; i < to->count(); ++i) to->setStretch(i, stretches[i]);
}

}  // namespace

void PutPanelInScrollArea(QWidget* root) {
    auto* outer = qobject_cast<QBoxLayout*>(root->layout());
    if (!outer) return;
    // The children over the layout (help boxes) move along, in their places.
    std::vector<QWidget*> free;
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (outer->indexOf(child) < 0) free.push_back(child);

    auto* content = new QWidget;
    auto* inner = new QBoxLayout(outer->direction(), content);
    inner->setContentsMargins(outer->contentsMargins());
    inner->setSpacing(outer->spacing());
    MoveItems(outer, inner);
    for (QWidget* child : free) {
        const QPoint pos = child->pos();
        child->setParent(content);
        child->move(pos);
    }

    auto* scroll = new QScrollArea(root);
    scroll->setObjectName(kScrollAreaName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the panel's controls
    // The panel's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // The minimum the old layout gave the window goes: the window may be smaller now.
    root->setMinimumSize(0, 0);
    outer->activate();
    for (QWidget* child : free) child->raise();
}

QWidget* PanelContent(const QWidget* root) {
    auto* scroll = root->findChild<QScrollArea*>(kScrollAreaName, Qt::FindDirectChildrenOnly);
    return scroll ? scroll->widget() : const_cast<QWidget*>(root);
}

}  // namespace lt::platform
