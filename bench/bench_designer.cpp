// The layout designer at work: opening the default report with a 300 DPI background scan to its first
// picture, and one step of a drag (the move written to the file, the sheet laid out again by the
// engine and painted) on a cheque of 40 items over the scan.
#include "BenchSupport.h"
#include "designer/DesignerCanvas.h"
#include "designer/DesignerWindow.h"
#include "support/ShippedFiles.h"
#include "zimbrel2/RegionalSettings.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A 180 × 80 mm cheque scanned at 300 DPI.
constexpr int ScanWidth = 2126;
constexpr int ScanHeight = 945;

struct Reports
{
    Reports()
    {
        QImage scan(ScanWidth, ScanHeight, QImage::Format_RGB32);
        scan.fill(QColor(0xe4, 0xee, 0xf2));
        QPainter painter(&scan);
        painter.setPen(QColor(0x60, 0x80, 0x90));
        for (int x = 0; x < ScanWidth; x += 24)
            painter.drawLine(x, 0, x + 300, ScanHeight);
        painter.end();
        scan.setDotsPerMeterX(11811);
        scan.setDotsPerMeterY(11811);
        scan.save(folder.filePath(u"fondo.png"_s));
        ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, folder.path() + u'/');
        QFile shipped(folder.filePath(u"IMPRESION_CHEQUES.rpt"_s));
        shipped.open(QIODevice::ReadOnly);
        const QByteArray text = shipped.readAll();
        // The default report with the scan under its items.
        write(u"CON_FONDO.rpt"_s, text + "imagen \"fondo.png\" x=0 y=0 ancho=180 alto=80 solo_vista=si\n");
        // ... and grown to 40 items with small texts down the free left margin.
        QByteArray more;
        for (int i = 0; text.count("\ncampo") + text.count("\ntexto") + text.count("\nlinea") +
                            text.count("\nrecuadro") + 1 + i <
                        40;
             ++i)
            more += "texto \"Dato " + QByteArray::number(i) + "\" x=" + QByteArray::number(2 + (i % 3) * 2) +
                    " y=" + QByteArray::number(52 + (i / 3) * 2) + " ancho=6 tamano=5\n";
        write(u"CUARENTA.rpt"_s,
              text + more + "imagen \"fondo.png\" x=0 y=0 ancho=180 alto=80 solo_vista=si\n");
    }

    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QTemporaryDir folder;
};

Reports& reports()
{
    static Reports shared;
    return shared;
}

void BM_OpenDefaultWithScanToFirstPicture(benchmark::State& state)
{
    const QString path = reports().folder.filePath(u"CON_FONDO.rpt"_s);
    for (auto _ : state) {
        DesignerWindow window;
        window.resize(1280, 900);
        if (!window.openFile(path)) {
            state.SkipWithError("the report did not open");
            return;
        }
        window.zoomToFit();
        const QPixmap picture = window.canvas()->grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}
BENCHMARK(BM_OpenDefaultWithScanToFirstPicture)->Unit(benchmark::kMillisecond);

void BM_DragStepFortyItemsOverScan(benchmark::State& state)
{
    DesignerWindow window;
    window.resize(1280, 900);
    window.show();
    if (!window.openFile(reports().folder.filePath(u"CUARENTA.rpt"_s))) {
        state.SkipWithError("the report did not open");
        return;
    }
    // 0: the whole sheet in the window; else that zoom in percent (100: real size).
    if (state.range(0) == 0)
        window.zoomToFit();
    else
        window.canvas()->setZoom(static_cast<double>(state.range(0)) / 100.0);
    DesignerCanvas* canvas = window.canvas();
    const auto& items = window.document().layout().items;
    int amount = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == u"IMPORTE"_s)
            amount = static_cast<int>(i);
    }
    const LayoutItem& item = items.at(static_cast<std::size_t>(amount));
    const QPoint from = canvas->chequeToWidget(QPointF(item.x + 2, item.y + 1)).toPoint();
    const int step = std::max(1, qRound(canvas->pixelsPerMm()));
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    int offset = 0;
    for (auto _ : state) {
        // Back and forth a millimetre, so every step moves the item.
        offset = offset == 0 ? step : 0;
        QTest::mouseMove(canvas, from + QPoint(offset, 0));
        // What the screen shows of the canvas, painted in full.
        const QPixmap shown = canvas->grab(canvas->visibleRegion().boundingRect());
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from);
    if (window.document().undoStack()->count() != 1)
        state.SkipWithError("the drag did not move the amount");
    state.counters["items"] = static_cast<double>(window.document().layout().items.size());
}
BENCHMARK(BM_DragStepFortyItemsOverScan)->Arg(0)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformByDefault();
    QApplication app(argc, argv);
    RegionalSettings::setCurrent(RegionalSettings::argentina());
    return runBenchmarks(argc, argv);
}
