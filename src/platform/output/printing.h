/// Printing and print preview.
#pragma once

#include <QRect>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace vorna {

/// What a view implements to be printed. `page` is the printable area in the device's own dots,
/// which are much finer than the screen's: scale by the painter's device's logicalDpiY().
class Printable {
public:
    virtual ~Printable() = default;
    virtual int PageCount(QPainter& /*painter*/, const QRect& /*page*/) { return 1; }
    /// Pages count from 0.
    virtual void PrintPage(QPainter& painter, const QRect& page, int pageIndex) = 0;
};

/// Draws the pages from `firstPage` to `lastPage`, counted from 1; 0 means no limit.
bool PrintPages(Printable& content, QPagedPaintDevice& device, int firstPage = 0, int lastPage = 0);

/// The program's printer, whose set-up lasts until the program ends.
class PrintService {
public:
    PrintService();
    ~PrintService();

    void RunSetupDialog();
    /// Asks for the printer, the pages and the copies first.
    void Print(Printable& content, const QString& title);
    /// Asks nothing and reports a failure. An empty name means the present printer.
    bool PrintDirect(Printable& content, const QString& title, const QString& printerName = {});
    /// `pagesAcross` is 2 for facing pages, and is left as the user chose it.
    void Preview(Printable& content, const QString& title, int& pagesAcross);

private:
    /// Made on first use, since finding the printers takes time.
    QPrinter& Printer();

    std::unique_ptr<QPrinter> printer_;
};

}  // namespace vorna
