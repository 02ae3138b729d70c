/*
 * Records a drawing by running it through a QPainter on a device that has no pixels, only a size
 * and a paint engine that writes to a record stream. RecordMetafile writes the mapping records
 * first, then lets the caller draw, and takes the bytes once the painter has ended. ExportMetafile
 * puts a file dialog before this and saves the result.
 */
#include "platform/output/metafile.h"

#include <QImage>
#include <QPainter>

#include "base/file.h"
#include "base/path.h"
#include "platform/artwork.h"
#include "platform/dialogs/file_dialogs.h"
#include "platform/dialogs/messages.h"
#include "platform/output/metafile_engine.h"

namespace vorna {
namespace {

/// Has the screen's resolution, so that text is laid out as it is there.
class MetafileDevice : public QPaintDevice {
public:
    MetafileDevice(QSize size, QPaintEngine& engine) : size_(size), engine_(engine) {}

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        constexpr double kMillimetresPerInch = 25.4;
        switch (metric) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            // At 96 dots per inch, 960 pixels are 254 mm.
            case PdmWidthMM: return qRound(size_.width() * kMillimetresPerInch / dotsPerInch_);
            case PdmHeightMM: return qRound(size_.height() * kMillimetresPerInch / dotsPerInch_);
            case PdmNumColors: return 1 << 24;
            case PdmDepth: return 24;
            case PdmDevicePixelRatio: return 1;
            // Qt expects the ratio multiplied by this scale; the ratio itself is 1 here.
            case PdmDevicePixelRatioScaled: return qRound(devicePixelRatioFScale());
            default: return dotsPerInch_;
        }
    }

private:
    QSize size_;
    QPaintEngine& engine_;
    int dotsPerInch_ = QImage(1, 1, QImage::Format_Mono).logicalDpiY();
};

}  // namespace

std::string RecordMetafile(const QRect& window, const Drawing& draw) {
    using wmf::Function;
    constexpr int kAnisotropic = 8;
    wmf::RecordStream records;
    records.Add(wmf::Record{Function::SetMapMode}.Word(kAnisotropic));
    // The drawing keeps its own coordinates: with a window at (100, 50), that point lands in the
    // picture's top left corner.
    records.Add(wmf::Record{Function::SetWindowOrigin}.PointYX(window.topLeft()));
    records.Add(wmf::Record{Function::SetWindowExtent}.Word(window.height()).Word(window.width()));

    wmf::PaintEngine engine(records);
    MetafileDevice device(window.size(), engine);
    QPainter painter(&device);
    draw(painter);
    // Ending the painter makes the engine write its closing RestoreDc. Left to the destructor,
    // that would come after Finish had built the bytes.
    painter.end();
    return records.Finish();
}

fs::path MakeWmfFileName(const fs::path& name) {
    return WithExtension(name, ".wmf");
}

void ExportMetafile(const fs::path& name, const QRect& window, const Drawing& draw) {
    const std::optional<fs::path> path =
        ChooseFile({.mode = FileDialogMode::Save,
                    .proposal = MakeWmfFileName(name),
                    .filters = {{"Windows Meta Files (*.wmf)", "*.wmf"}},
                    .defaultExtension = ".wmf"});
    if (!path) return;
    try {
        const WaitCursor wait;
        SaveFile(*path, RecordMetafile(window, draw));
    } catch (const FileError&) {
        ShowMessage("Couldn't create/overwrite .wmf file \"%s\"", path->string());
    }
}

}  // namespace vorna
