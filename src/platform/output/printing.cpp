/*
 * Prints a Printable page by page through one QPrinter that the dialogs, direct printing and the
 * preview share. They all end in PrintPages, which takes its page range from that printer.
 * Settings left on it therefore reach the next job.
 */
#include "platform/output/printing.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/artwork.h"
#include "platform/dialogs/prompter.h"

namespace vorna {
namespace {

constexpr QSize kPreviewSize(900, 760);

bool PrintOrReport(Printable& content, QPrinter& printer) {
    const bool printed = [&] {
        // Ends with the lambda, so the message below appears under the normal cursor.
        const WaitCursor wait;
        return PrintPages(content, printer, printer.fromPage(), printer.toPage());
    }();
    if (!printed) ShowMessage("Could not start print job.");
    return printed;
}

}  // namespace

bool PrintPages(Printable& content, QPagedPaintDevice& device, int firstPage, int lastPage) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page(0, 0, device.width(), device.height());
    // Counted with the painter already active, so that content can measure its text on the real
    // device.
    const int count = content.PageCount(painter, page);
    // From page 2 to 3 of 5, the indices run from 1 up to but not including 3; 0 and 0 give every
    // page.
    const int first = std::max(firstPage, 1) - 1;
    const int end = lastPage > 0 ? std::min(lastPage, count) : count;
    for (int index = first; index < end; ++index) {
        // The device starts on its first page, so only later ones need a new one.
        if (index > first && !device.newPage()) return false;
        painter.save();
        content.PrintPage(painter, page, index);
        painter.restore();
    }
    return painter.end();
}

PrintService::PrintService() = default;
// Defined here because deleting the printer needs the full QPrinter type.
PrintService::~PrintService() = default;

QPrinter& PrintService::Printer() {
    if (!printer_) {
        constexpr double kMarginMillimetres = 12;
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageMargins(QMarginsF() + kMarginMillimetres, QPageLayout::Millimeter);
    }
    return *printer_;
}

void PrintService::RunSetupDialog() {
    QPageSetupDialog dialog(&Printer());
    RunModal(dialog);
}

void PrintService::Print(Printable& content, const QString& title) {
    Printer().setDocName(title);
    QPrintDialog dialog(&Printer());
    if (RunModal(dialog)) PrintOrReport(content, Printer());
    // Clears the page range, which would otherwise also limit a later PrintDirect.
    Printer().setFromTo(0, 0);
}

bool PrintService::PrintDirect(Printable& content, const QString& title,
                               const QString& printerName) {
    if (!printerName.isEmpty()) Printer().setPrinterName(printerName);
    if (QPrinterInfo::printerInfo(Printer().printerName()).isNull()) {
        ShowMessage("Could not start print job.\n\nThere is no such printer.");
        return false;
    }
    Printer().setDocName(title);
    return PrintOrReport(content, Printer());
}

void PrintService::Preview(Printable& content, const QString& title, int& pagesAcross) {
    Printer().setDocName(title);
    QPrintPreviewDialog dialog(&Printer());
    dialog.setWindowTitle("Print Preview - " + title);
    dialog.resize(kPreviewSize);
    // The preview may ask for its pages repeatedly, and each request draws the content again.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&content](QPrinter* printer) { PrintOrReport(content, *printer); });

    auto* pages = dialog.findChild<QPrintPreviewWidget*>();
    if (pagesAcross == 2) pages->setFacingPagesViewMode();
    RunModal(dialog);
    // The view that shows all pages also counts as 1.
    pagesAcross = pages->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
    Printer().setFromTo(0, 0);
}

}  // namespace vorna
