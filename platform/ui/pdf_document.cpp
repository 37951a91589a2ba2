// An HTML page printed into a PDF file, through Qt's rich-text document.
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include "platform/documents.h"
#include "platform/ui.h"

namespace {

constexpr int kResolutionDpi = 300;
constexpr double kMarginMm = 15.0;

}  // namespace

int SaveHtmlAsPdf(const std::string& html, const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return UIE_FILE_ERROR;
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(kResolutionDpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                      QPageLayout::Millimeter));
        QTextDocument document;
        // "data:" pictures are decoded by the document itself.
        document.setHtml(QString::fromStdString(html));
        document.print(&pdf);
    }  // the writer finishes the file when it goes
    return file.commit() ? 0 : UIE_FILE_ERROR;
}
