// The COMPARE window as a Qt dialog beside the main panel.
#include "platform/compare_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/qt_access.h"

namespace {

// Columns before the sources' columns.
enum { kMarkColumn, kNameColumn, kUnitColumn, kFirstSourceColumn };
// Serves twice: as the heading of the first column and as the cell text of each row that differs.
constexpr const char* kDiffersMark = "≠";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The dialog decides nothing about the comparison. User actions leave through the hooks, and what
// is shown comes back in through fill(), which replaces everything at once. Cells can't be edited;
// a value leaves the table only through the take button.
class CompareDialog : public QDialog {
  public:
    CompareDialog(const CompareViewHooks& hooks, QWidget* parent) : QDialog(parent), hooks_(hooks) {
        setObjectName("CompareView");
        setWindowTitle("COMPARE");
        setModal(false);
        sourcesRow_ = new QHBoxLayout;
        sourcesRow_->addWidget(new QLabel("Columns:"));
        differencesOnly_ = new QCheckBox("Differences only");
        differencesOnly_->setObjectName("DifferencesOnly");
        // toggled also fires when fill() calls setChecked, so without the filling_ test a refresh
        // would be reported to the hook as a click by the user. An empty hook is skipped here and
        // in the other handlers.
        connect(differencesOnly_, &QCheckBox::toggled, this, [this](bool on) {
            if (!filling_ && hooks_.differencesOnlyToggled) hooks_.differencesOnlyToggled(on);
        });
        readAgain_ = new QPushButton("READ AGAIN");
        readAgain_->setObjectName("ReadAgain");
        readAgain_->setToolTip("Reads the panels, the files and the sensor's RAM and EEPROM again");
        connect(readAgain_, &QPushButton::clicked, this, [this] {
            if (hooks_.readAgain) hooks_.readAgain();
        });
        auto* options = new QHBoxLayout;
        options->addLayout(sourcesRow_);
        options->addStretch(1);
        options->addWidget(differencesOnly_);
        options->addWidget(readAgain_);

        table_ = new QTableWidget;
        table_->setObjectName("CompareTable");
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        table_->setSelectionBehavior(QAbstractItemView::SelectItems);
        table_->verticalHeader()->hide();
        table_->horizontalHeader()->setStretchLastSection(true);
        // Whether a value can be taken depends on the current cell, so the button is worked out
        // again at each move, by mouse or by keyboard.
        connect(table_, &QTableWidget::currentCellChanged, this, [this] { updateTake(); });

        take_ = new QPushButton("TAKE INTO PANELS");
        take_->setObjectName("TakeIntoPanels");
        take_->setToolTip(
            "Puts the chosen cell's value into its panel control; SEND then sends it");
        connect(take_, &QPushButton::clicked, this, [this] { takeCurrent(); });
        note_ = new QLabel;
        note_->setObjectName("CompareNote");
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(note_, 1);
        bottom->addWidget(take_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
        bottom->addWidget(buttons);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(options);
        layout->addWidget(table_, 1);
        layout->addLayout(bottom);
        resize(720, 640);
    }

    // content_ is replaced first because the steps after it, and the cell-change handler that runs
    // while the table is rebuilt, read it rather than the argument. The closing updateTake() sets
    // the button from the new rows even when no cell was made current again.
    void fill(const CompareViewContent& content) {
        filling_ = true;
        content_ = content;
        fillSources();
        differencesOnly_->setChecked(content.differencesOnly);
        fillTable();
        note_->setText(Q(content.note));
        filling_ = false;
        updateTake();
    }

  private:
    // Boxes are reused and only added or removed at the end, so the index each handler captured
    // stays right. Going from 3 sources to 5 creates boxes 3 and 4; going back to 3 deletes those
    // two and leaves boxes 0 to 2 connected as they were.
    void fillSources() {
        while (boxes_.size() > content_.sources.size()) delete boxes_.back(), boxes_.pop_back();
        for (size_t i = boxes_.size(); i < content_.sources.size(); ++i) {
            auto* box = new QCheckBox;
            box->setObjectName(QString("Source%1").arg(i));
            const int source = static_cast<int>(i);
            connect(box, &QCheckBox::toggled, this, [this, source](bool on) {
                if (!filling_ && hooks_.sourceToggled) hooks_.sourceToggled(source, on);
            });
            sourcesRow_->addWidget(box);
            boxes_.push_back(box);
        }
        for (size_t i = 0; i < boxes_.size(); ++i) {
            boxes_[i]->setText(Q(content_.sources[i]));
            // A source without an entry in `chosen` is shown unticked, so that list may be shorter
            // than `sources`.
            boxes_[i]->setChecked(i < content_.chosen.size() && content_.chosen[i]);
        }
    }

    void fillTable() {
        // Clearing the table loses the current cell, so its position is noted first. It is a
        // position and not a parameter: when the rows change, the same row number may hold another
        // name.
        const int keepRow = table_->currentRow(), keepColumn = table_->currentColumn();
        QStringList headers = {kDiffersMark, "Parameter", "Unit"};
        for (const std::string& c : content_.columns) headers << Q(c);
        table_->clear();
        table_->setColumnCount(static_cast<int>(headers.size()));
        table_->setHorizontalHeaderLabels(headers);
        table_->setRowCount(static_cast<int>(content_.rows.size()));
        for (int r = 0; r < table_->rowCount(); ++r) {
            const CompareViewRow& row = content_.rows[r];
            QStringList texts = {row.differs ? kDiffersMark : "", Q(row.name), Q(row.unit)};
            for (const std::string& cell : row.cells) texts << Q(cell);
            // Three fixed texts come before the cells, so source cell 0 lands in table column 3,
            // matching the headers built above.
            for (int c = 0; c < texts.size(); ++c) {
                auto* item = new QTableWidgetItem(texts[c]);
                QFont font = item->font();
                font.setBold(row.differs);
                item->setFont(font);
                table_->setItem(r, c, item);
            }
        }
        table_->resizeColumnsToContents();
        // The row is -1 when no cell was current, and it may lie past the end once the list got
        // shorter; the table is then left without a restored cell.
        if (keepRow >= 0 && keepRow < table_->rowCount())
            table_->setCurrentCell(keepRow, keepColumn);
    }

    // The source column and row of the current cell, when its value can be taken.
    bool currentTake(int* row, int* column) const {
        *row = table_->currentRow();
        *column = table_->currentColumn() - kFirstSourceColumn;
        // With three fixed columns, table column 4 is source column 1, while columns 0 to 2 turn
        // negative and are refused. The row is checked against content_, which fill() replaces
        // before the table follows. Both outputs are written even when the answer is false, so
        // they count only after true.
        if (*row < 0 || *row >= static_cast<int>(content_.rows.size()) || *column < 0) return false;
        const std::vector<bool>& takeable = content_.rows[*row].takeable;
        // A cell beyond the end of `takeable` counts as one that can't be taken.
        return *column < static_cast<int>(takeable.size()) && takeable[*column];
    }

    void updateTake() {
        int row = 0, column = 0;
        take_->setEnabled(currentTake(&row, &column));
    }

    void takeCurrent() {
        int row = 0, column = 0;
        // The cell is tested again at the click, so the hook gets only indexes valid in content_.
        // The column counts the shown source columns from 0, not the check boxes above the table.
        if (currentTake(&row, &column) && hooks_.takeIntoPanels) hooks_.takeIntoPanels(row, column);
    }

    CompareViewHooks hooks_;
    CompareViewContent content_;
    bool filling_ = false;
    QHBoxLayout* sourcesRow_ = nullptr;
    std::vector<QCheckBox*> boxes_;
    QCheckBox* differencesOnly_ = nullptr;
    QPushButton* readAgain_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* take_ = nullptr;
    QLabel* note_ = nullptr;
};

// Becomes null by itself when the dialog is deleted, by closing or together with its parent
// window, so the next ShowCompareView builds a new one.
QPointer<CompareDialog> dialog;

}  // namespace

// The hooks and the panel handle matter only when a dialog has to be created. While one exists, a
// further call refreshes its content and brings it to the front, still with the hooks of the first
// call.
int ShowCompareView(int panel, const CompareViewHooks& hooks, const CompareViewContent& content) {
    if (!dialog) {
        QWidget* main = PanelWidget(panel);
        if (!main) return UIE_BAD_HANDLE;
        dialog = new CompareDialog(hooks, main->window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->fill(content);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return 0;
}

void SetCompareViewContent(const CompareViewContent& content) {
    // After a close the object lives on, hidden, until Qt's deferred deletion, so the pointer
    // alone doesn't tell whether the window is open. With no open window the content is dropped.
    if (dialog && dialog->isVisible()) dialog->fill(content);
}

int CompareViewShown() {
    return dialog && dialog->isVisible() ? 1 : 0;
}

void HideCompareView() {
    // WA_DeleteOnClose makes this close also the end of the object, with its content and hooks.
    if (dialog) dialog->close();
}
