// The designer's window worked as the operator works it: the mouse and the keys on the canvas, the
// property panel, the scripted operator for boxes. What it shows is checked against the engine's
// own drawing, and what it saves against the engine's parser.
#include "designer/DesignerWindow.h"
#include "../report/PdfWords.h"
#include "DesignerCommand.h"
#include "designer/DesignerCanvas.h"
#include "designer/PropertyPanel.h"
#include "designer/SampleCheque.h"
#include "report/LayoutParser.h"
#include "report/PageBuilder.h"
#include "report/PagePainter.h"
#include "report/TextMetrics.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedOperatorGuard.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RegionalSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The source tree's root, from the build, used to copy the shipped report.
const QString Source = QString::fromUtf8(TALONEX_SOURCE_DIR);

// Each test gets its own temporary program and user folders and a writable copy of the shipped
// report named BANCO.rpt. The scripted operator is created before the window, so the window's
// prompts are answered from the test's script.
class DesignerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(m_dir.path()).mkpath(u"programa"_s);
        QDir(m_dir.path()).mkpath(u"usuario"_s);
        ProgramInfo::setProgramFolder(m_dir.filePath(u"programa"_s) + u'/');
        ProgramInfo::setUserFolder(m_dir.filePath(u"usuario"_s) + u'/');
        // The regional settings are pinned for the test, and TearDown puts them back.
        RegionalSettings::setCurrent(RegionalSettings::argentina());
        m_path = m_dir.filePath(u"BANCO.rpt"_s);
        ASSERT_TRUE(QFile::copy(Source + u"/resources/IMPRESION_CHEQUES.rpt"_s, m_path));
        // Makes the copy owner-writable whatever permissions it carried over, so the saves below
        // can overwrite it.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_op = std::make_unique<ScriptedOperatorGuard>();
        m_window = std::make_unique<DesignerWindow>();
        m_window->resize(1400, 1100);
        m_window->show();
        // The window must be active before key clicks on it, such as Ctrl+S, reach its shortcuts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    void TearDown() override
    {
        // The window goes first, while the operator guard and the global folders it may use still
        // exist. The globals are reset after it.
        m_window.reset();
        m_op.reset();
        ProgramInfo::reset();
        RegionalSettings::reset();
    }

    void open(const QString& path)
    {
        ASSERT_TRUE(m_window->openFile(path));
        // Zooming to fit keeps every sheet point the tests compute inside the widget. The canvas
        // needs the focus so Tab and the arrow keys reach it. QTRY_VERIFY polls until the focus
        // arrives.
        m_window->zoomToFit();
        canvas()->setFocus();
        QTRY_VERIFY(canvas()->hasFocus());
    }

    DesignerCanvas* canvas() const { return m_window->canvas(); }
    const ReportLayout& layout() const { return m_window->document().layout(); }

    // A linear search that returns the first item with that name, or -1 when there is none.
    // Callers assert on the result.
    int itemNamed(const QString& name) const
    {
        for (std::size_t i = 0; i < layout().items.size(); ++i) {
            if (layout().items[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // A point inside item `item` of the cheque at `position`, in the canvas.
    QPoint inside(int item, int position = 0) const
    {
        // The point is 2 mm right of and 1 mm below the item's origin, in cheque millimetres,
        // mapped to widget pixels for cheque copy `position`. For IMPORTE at x=125, y=6, that is
        // (127, 7) mm on the first cheque.
        const LayoutItem& it = layout().items.at(static_cast<std::size_t>(item));
        return canvas()->chequeToWidget(QPointF(it.x + 2, it.y + 1), position).toPoint();
    }

    // Presses at `from`, moves in steps to `to` and releases there, as a hand does.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        // Five moves, each a fifth of the way. The last one lands exactly on `to`, so the release
        // comes where the pointer already is.
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(canvas(), from + (to - from) * step / 5);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }

    void choose(const QString& text) { chooseDesignerCommand(*m_window, text); }

    QString savedText() const
    {
        QFile file(m_path);
        // Returns an empty text when the file cannot be read.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<ScriptedOperatorGuard> m_op;
    std::unique_ptr<DesignerWindow> m_window;
};

TEST_F(DesignerWindowTest, DraggingTheAmountTenMillimetresMovesItsXByTenInTheSavedFile)
{
    open(m_path);
    const int amount = itemNamed(u"IMPORTE"_s);
    ASSERT_GE(amount, 0);
    // Ten to the left: to the right it would leave the cheque, and stops at its edge.
    const QPoint from = inside(amount);
    // The pixel distance is rounded, and the half-millimetre snap brings x back to a whole value:
    // 125 - 10 = 115.
    const QPoint to = from - QPoint(qRound(10 * canvas()->pixelsPerMm()), 0);
    drag(from, to);
    EXPECT_EQ(canvas()->selection(), QList<int>{amount});
    EXPECT_TRUE(m_window->isWindowModified());
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    // Saving clears the document's modified flag. QTRY_VERIFY waits until it does.
    QTRY_VERIFY(!m_window->document().isModified());
    const ReportLayout saved = LayoutParser::parseFile(m_path);
    EXPECT_DOUBLE_EQ(saved.items.at(static_cast<std::size_t>(amount)).x, 115);
    EXPECT_DOUBLE_EQ(saved.items.at(static_cast<std::size_t>(amount)).y, 6);
    // The saved line keeps the field name padded to its column, as the parser and the executable
    // test expect.
    EXPECT_TRUE(savedText().contains(u"campo       IMPORTE x=115 y=6 ancho=48"_s))
        << savedText().toStdString();
    // Dragged on to the right, it stops where its right edge meets the cheque's.
    drag(inside(amount), inside(amount) + QPoint(qRound(80 * canvas()->pixelsPerMm()), 0));
    // The drag is clamped at 132 because 132 + 48 mm of width puts the right edge at 180.
    EXPECT_DOUBLE_EQ(layout().items.at(static_cast<std::size_t>(amount)).x, 132);
    // Each whole drag is one step back.
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    // The first undo reverts the 80 mm drag to 115, and the second reverts the 10 mm drag to 125.
    // The save between them is not an undo step.
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(layout().items.at(static_cast<std::size_t>(amount)).x, 125);
}

TEST_F(DesignerWindowTest, TheDragSnapsToHalfMillimetresAndAltMovesFreely)
{
    open(m_path);
    const int amount = itemNamed(u"IMPORTE"_s);
    const QPoint from = inside(amount);
    // 3.3 mm is rounded to whole pixels. The snapped x is then the pointer's x rounded to a half
    // millimetre. For example, if the pixels equal 3.3 mm, then 121.7 becomes 243.4 when doubled,
    // rounds to 243, and gives 121.5.
    const int pixels = qRound(3.3 * canvas()->pixelsPerMm());
    const QPoint to = from - QPoint(pixels, 0);
    drag(from, to);
    const double snapped = layout().items.at(static_cast<std::size_t>(amount)).x;
    EXPECT_DOUBLE_EQ(snapped, std::round((125 - pixels / canvas()->pixelsPerMm()) * 2) / 2);

    // With Alt held the item follows the pointer to the hundredth the file keeps.
    const QPoint next = inside(amount);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, next);
    const QPoint end = next - QPoint(qRound(3.3 * canvas()->pixelsPerMm()), 0);
    // QTest::mouseMove takes no modifiers, so the move carrying Alt, with the left button held, is
    // built and sent by hand.
    QMouseEvent move(QEvent::MouseMove, end, canvas()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::AltModifier);
    QApplication::sendEvent(canvas(), &move);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::AltModifier, end);
    const double free = layout().items.at(static_cast<std::size_t>(amount)).x - snapped;
    // A tolerance of 0.011 allows for the file keeping hundredths of a millimetre.
    EXPECT_NEAR(free, -qRound(3.3 * canvas()->pixelsPerMm()) / canvas()->pixelsPerMm(), 0.011);
    // A nonzero remainder shows the offset is not a multiple of half a millimetre, so no snap was
    // applied.
    EXPECT_NE(std::fmod(free * 2, 1.0), 0.0) << free;
}

TEST_F(DesignerWindowTest, KeysSelectNudgeDeleteAndUndo)
{
    open(m_path);
    // Tab walks the items from the first one.
    QTest::keyClick(canvas(), Qt::Key_Tab);
    // The first Tab selects item 0 and the second selects item 1.
    QTest::keyClick(canvas(), Qt::Key_Tab);
    ASSERT_EQ(canvas()->selection(), QList<int>{1});
    EXPECT_EQ(layout().items.at(1).name, u"SERIE"_s);
    // Shift+Right moves 1 mm, and plain Right and Down move 0.1 mm. So x goes 16, then 17, then
    // 17.1, and y goes 5 to 5.1.
    QTest::keyClick(canvas(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(canvas(), Qt::Key_Right);
    QTest::keyClick(canvas(), Qt::Key_Down);
    EXPECT_DOUBLE_EQ(layout().items.at(1).x, 17.1);
    EXPECT_DOUBLE_EQ(layout().items.at(1).y, 5.1);
    // Backtab steps back to the previous item.
    QTest::keyClick(canvas(), Qt::Key_Backtab);
    EXPECT_EQ(canvas()->selection(), QList<int>{0});

    const qsizetype count = layout().items.size();
    // Delete removes the selected item 0 and clears the selection.
    QTest::keyClick(canvas(), Qt::Key_Delete);
    EXPECT_EQ(layout().items.size(), static_cast<std::size_t>(count - 1));
    EXPECT_TRUE(canvas()->selection().isEmpty());
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(layout().items.size(), static_cast<std::size_t>(count));
    // Undo puts the deleted item back at index 0, under its own name "Serie", which is distinct
    // from item 1's "SERIE".
    EXPECT_EQ(layout().items.at(0).name, u"Serie"_s);
    // Three more undos revert the Down, Right and Shift+Right moves. Undo is then back at the
    // opened state, so the document reads as unmodified.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(layout().items.at(1).x, 16);
    EXPECT_FALSE(m_window->document().isModified());
    // Redo reapplies only the 1 mm Shift+Right step, so x becomes 17.
    QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(layout().items.at(1).x, 17);
}

TEST_F(DesignerWindowTest, RubberBandAndHandles)
{
    open(m_path);
    // A band over the date line of the first cheque takes its items, and nothing of the others.
    const QPoint a = canvas()->chequeToWidget({48, 16}).toPoint();
    const QPoint b = canvas()->chequeToWidget({170, 22}).toPoint();
    drag(a, b);
    QList<int> expected;
    for (std::size_t i = 0; i < layout().items.size(); ++i) {
        if (layout().items[i].isText() && layout().items[i].y == 18)
            expected << static_cast<int>(i);
    }
    QList<int> selected = canvas()->selection();
    // Sorted because the order of the selection is not what is being checked.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, expected);

    // The box of the amount: its corner handle sets its width and height.
    int box = -1;
    // Keeps the last box in the layout, and the click at (118, 8) mm must fall inside it.
    for (std::size_t i = 0; i < layout().items.size(); ++i) {
        if (layout().items[i].kind == LayoutItem::Kind::Box)
            box = static_cast<int>(i);
    }
    ASSERT_GE(box, 0);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, canvas()->chequeToWidget({118, 8}).toPoint());
    ASSERT_EQ(canvas()->selection(), QList<int>{box});
    const QPoint corner = canvas()->chequeToWidget({175, 13}).toPoint();
    // The handle goes from (175, 13) to (170, 15) mm. With the box's left at 118 and its top at 4,
    // that gives 52 x 11.
    drag(corner, canvas()->chequeToWidget({170, 15}).toPoint());
    EXPECT_DOUBLE_EQ(layout().items.at(static_cast<std::size_t>(box)).width, 52);
    EXPECT_DOUBLE_EQ(layout().items.at(static_cast<std::size_t>(box)).height, 11);
}

TEST_F(DesignerWindowTest, ThePropertyPanelWritesTheKeyTyped)
{
    open(m_path);
    const int payee = itemNamed(u"NOMBRE"_s);
    // Selecting the payee fills the property panel. Each option has a line edit named by its key,
    // here "negrita".
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, inside(payee));
    ASSERT_EQ(canvas()->selection(), QList<int>{payee});
    auto* bold = m_window->panel()->findChild<QLineEdit*>(u"negrita"_s);
    ASSERT_NE(bold, nullptr);
    bold->setFocus();
    QTRY_VERIFY(bold->hasFocus());
    QTest::keyClicks(bold, u"si"_s);
    // Return commits the typed text. The font becomes bold, and the option keeps the text exactly
    // as typed.
    QTest::keyClick(bold, Qt::Key_Return);
    EXPECT_TRUE(layout().items.at(static_cast<std::size_t>(payee)).font.bold);
    EXPECT_EQ(m_window->document().option(payee, u"negrita"_s), u"si"_s);

    // A value the engine would refuse is put back, with the reason in the status bar.
    auto* x = m_window->panel()->findChild<QLineEdit*>(u"x"_s);
    x->setFocus();
    x->selectAll();
    // 300 mm is refused. The field shows the item's current 30 again, and the status bar gives the
    // reason.
    QTest::keyClicks(x, u"300"_s);
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(x->text(), u"30"_s);
    EXPECT_TRUE(m_window->statusText().contains(u"queda fuera del cheque"_s))
        << m_window->statusText().toStdString();
}

TEST_F(DesignerWindowTest, TextThatDoesNotFitIsOutlinedInRedWithTheReason)
{
    open(m_path);
    const int payee = itemNamed(u"NOMBRE"_s);
    QString why;
    // A 40 mm width is set straight on the document. The status names the problem and the text
    // that does not fit.
    ASSERT_TRUE(m_window->document().setOption(payee, u"ancho"_s, u"40"_s, &why)) << why.toStdString();
    EXPECT_TRUE(m_window->statusText().contains(u"no cabe en su lugar"_s))
        << m_window->statusText().toStdString();
    EXPECT_TRUE(m_window->statusText().contains(u"COOPERATIVA AGROPECUARIA"_s));
    const QImage picture = canvas()->grab().toImage();
    const QRect item =
        QRectF(canvas()->chequeToWidget({30, 30}), canvas()->chequeToWidget({70, 34})).toAlignedRect();
    int red = 0;
    for (int y = item.top() - 3; y <= item.bottom() + 3; ++y) {
        for (int x = item.left() - 3; x <= item.right() + 3; ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 60 && c.blue() < 60;
        }
    }
    EXPECT_GT(red, 40);
    // Undo restores the width, and the warning leaves the status.
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(m_window->statusText().contains(u"no cabe"_s));
}

// The canvas without its guides and background is the engine's page, pixel for pixel.
TEST_F(DesignerWindowTest, TheCanvasIsTheEnginesPageToThePixel)
{
    // This background is added as a preview-only image, so it is parsed but never printed. Hiding
    // the background and the guides must leave exactly the printed page.
    QImage scan(1200, 533, QImage::Format_RGB32);
    scan.fill(QColor(0xd8, 0xe8, 0xf0));
    ASSERT_TRUE(scan.save(m_dir.filePath(u"fondo.png"_s)));
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("imagen \"fondo.png\" x=0 y=0 ancho=180 alto=80 solo_vista=si\n");
    file.close();
    open(m_path);
    canvas()->setShowGuides(false);
    canvas()->setShowBackground(false);
    const QRect sheet = canvas()->sheetRect();
    const QImage shown = canvas()->grab(sheet).toImage().convertToFormat(QImage::Format_RGB32);

    const ReportLayout printed = LayoutParser::parseFile(m_path);
    // Three sample rows fill the three cheques of the sheet.
    const PageModel model = PageBuilder(printed, RegionalSettings::current())
                                .build(std::vector<ReportRow>(3, SampleCheque::row()));
    // The printed page rendered at the canvas's resolution, as a printer of that resolution gets it.
    QImage page(sheet.size(), QImage::Format_RGB32);
    // Dots per metre are pixels per millimetre times 1000, so the image's logical DPI matches the
    // canvas scale passed to the painter.
    page.setDotsPerMeterX(qRound(canvas()->pixelsPerMm() * 1000));
    page.setDotsPerMeterY(qRound(canvas()->pixelsPerMm() * 1000));
    page.fill(Qt::white);
    QPainter painter(&page);
    PagePainter().paint(painter, model.pages.front(), page.logicalDpiX(), page.logicalDpiY(), false);
    painter.end();
    ASSERT_EQ(shown.size(), page.size());
    // Every pixel must match, with no tolerance.
    int different = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            different += shown.pixel(x, y) != page.pixel(x, y);
    }
    EXPECT_EQ(different, 0);
    // And the page is not blank: the three cheques are drawn.
    int inked = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            inked += qGray(page.pixel(x, y)) < 128;
    }
    EXPECT_GT(inked, 3000);
}

// Text on the canvas is as wide as on paper: what is measured to fit is what is seen to fit.
TEST_F(DesignerWindowTest, TextsAreDrawnAtTheirTrueSize)
{
    open(m_path);
    const int payee = itemNamed(u"NOMBRE"_s);
    // Alone on its row: the line under it moved away.
    QString why;
    // The line at y 34.5 mm is deleted, so the dark pixels in the 30 to 34 mm band can only be the
    // payee's text. Only the first such line is deleted.
    for (std::size_t i = 0; i < layout().items.size(); ++i) {
        if (layout().items[i].kind == LayoutItem::Kind::Line && layout().items[i].y == 34.5) {
            ASSERT_TRUE(m_window->document().deleteItems({static_cast<int>(i)}, &why)) << why.toStdString();
            break;
        }
    }
    for (const double zoom : {0.7, 1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        // The same check runs at three zooms. SCOPED_TRACE reports which zoom failed.
        canvas()->setZoom(zoom);
        const QImage picture = canvas()->sheetPicture();
        const QPointF origin = m_window->document().layout().origin(0);
        const double k = canvas()->pixelsPerMm();
        int left = picture.width();
        int right = -1;
        // The band runs from x 29 to 175 mm and y 30 to 34 mm of the first cheque, offset by that
        // cheque's origin and scaled by k pixels per mm. It keeps the leftmost and rightmost dark
        // pixel.
        for (int y = qRound((origin.y() + 30) * k); y < qRound((origin.y() + 34) * k); ++y) {
            for (int x = qRound((origin.x() + 29) * k); x < qRound((origin.x() + 175) * k); ++x) {
                if (qGray(picture.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        const LayoutItem& item = layout().items.at(static_cast<std::size_t>(payee));
        const double expected = TextMetrics::widthMm(item.font, SampleCheque::payee()) * k;
        // The tolerance is 3% plus 2 pixels. A 100 mm text at k = 4 gives 400 pixels, plus or
        // minus 14.
        EXPECT_NEAR(right - left + 1, expected, expected * 0.03 + 2);
    }
}

TEST_F(DesignerWindowTest, AScanBecomesAPreviewOnlyBackgroundThatNeverPrints)
{
    open(m_path);
    // A cheque scanned at 254 DPI (ten dots a millimetre), with a mark no printed cheque has.
    QImage scan(1700, 700, QImage::Format_RGB32);
    scan.fill(QColor(0xf0, 0xe8, 0xd0));
    QPainter marks(&scan);
    marks.setFont(QFont(u"DejaVu Sans"_s, 40));
    marks.drawText(QPointF(1100, 600), u"ESCANEADO"_s);
    marks.end();
    const QString file = m_dir.filePath(u"escaneo.png"_s);
    ASSERT_TRUE(scan.save(file));
    // The file dialog and the resolution prompt are answered in the order the command asks them.
    m_op->op().answerOpenFile(file, u"Cheque escaneado"_s);
    m_op->op().answerInput(u"254"_s, u"Resolución del escaneo"_s);
    choose(u"Cheque &escaneado de fondo..."_s);
    // The scan is inserted as the first item, ahead of the line commented "# Serie", as the
    // document text shows.
    const LayoutItem& background = layout().items.front();
    EXPECT_EQ(background.kind, LayoutItem::Kind::Image);
    EXPECT_TRUE(background.previewOnly);
    EXPECT_DOUBLE_EQ(background.width, 170);
    EXPECT_DOUBLE_EQ(background.height, 70);
    EXPECT_TRUE(m_window->document().text().contains(
        u"imagen      escaneo.png x=0 y=0 ancho=170 alto=70 solo_vista=si\n# Serie"_s))
        << m_window->document().text().toStdString();
    // A click on the scan picks nothing: the items above it stay easy to reach.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, canvas()->chequeToWidget({90, 55}).toPoint());
    // The click at (90, 55) mm lies on the scan, yet it selects nothing.
    EXPECT_TRUE(canvas()->selection().isEmpty());

    // The test print in a PDF file: the scan is not in it.
    const QString pdf = m_dir.filePath(u"prueba.pdf"_s);
    m_op->op().answerInput(pdf, u"Archivo PDF de la prueba"_s);
    choose(u"Prueba en &PDF..."_s);
    const std::vector<PdfWord> words = readPdfWords(pdf);
    EXPECT_FALSE(wordsNamed(words, u"COOPERATIVA"_s).empty());
    EXPECT_TRUE(wordsNamed(words, u"ESCANEADO"_s).empty());
    // 297 mm is the height of an A4 page.
    EXPECT_NEAR(pdfPageSize(pdf).height(), 297, 0.5);
}

TEST_F(DesignerWindowTest, EveryKindOfItemIsAddedFromTheInsertMenu)
{
    open(m_path);
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(m_dir.filePath(u"logo.png"_s)));
    // Six commands follow. Line and Box ask nothing, and the other four take the queued answers.
    const qsizetype before = layout().items.size();
    m_op->op().answerInput(u"vencimiento"_s);
    choose(u"&Campo de la tabla..."_s);
    m_op->op().answerInput(u"No a la orden"_s);
    choose(u"&Texto..."_s);
    m_op->op().answerInput(u"Sucursal"_s);
    choose(u"&Fórmula..."_s);
    choose(u"&Línea"_s);
    choose(u"&Recuadro"_s);
    m_op->op().answerOpenFile(m_dir.filePath(u"logo.png"_s));
    choose(u"&Imagen..."_s);
    ASSERT_EQ(layout().items.size(), static_cast<std::size_t>(before + 6));
    // The lambda lets EXPECT check the save while `saved` stays const.
    const ReportLayout saved = [&] {
        QString why;
        EXPECT_TRUE(m_window->document().save(&why)) << why.toStdString();
        return LayoutParser::parseFile(m_path);
    }();
    const auto kinds = [&] {
        QList<LayoutItem::Kind> out;
        for (std::size_t i = static_cast<std::size_t>(before); i < saved.items.size(); ++i)
            out << saved.items[i].kind;
        return out;
    }();
    EXPECT_EQ(kinds, (QList<LayoutItem::Kind>{LayoutItem::Kind::Field, LayoutItem::Kind::Text,
                                              LayoutItem::Kind::Formula, LayoutItem::Kind::Line,
                                              LayoutItem::Kind::Box, LayoutItem::Kind::Image}));
    // The field typed as "vencimiento" is saved upper-cased, and the text is kept as typed.
    EXPECT_EQ(saved.items[static_cast<std::size_t>(before)].name, u"VENCIMIENTO"_s);
    EXPECT_EQ(saved.items[static_cast<std::size_t>(before) + 1].name, u"No a la orden"_s);
    EXPECT_FALSE(saved.formulaName(u"sucursal"_s).isEmpty());
    // The last one added is the one selected, ready to be dragged into place.
    EXPECT_EQ(canvas()->selection(), QList<int>{static_cast<int>(saved.items.size()) - 1});
}

TEST_F(DesignerWindowTest, AlignAndDistributeTheSelection)
{
    open(m_path);
    // "Serie", "N°" and "Cuenta" (items 0, 2, 4), chosen with Ctrl+click.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, inside(4));
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::ControlModifier, inside(0));
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::ControlModifier, inside(2));
    // Ctrl+click adds items to the selection, and the selection keeps the order of the clicks.
    ASSERT_EQ(canvas()->selection(), (QList<int>{4, 0, 2}));
    // Items 0 and 2 both end at x 8.
    choose(u"Alinear a la &izquierda"_s);
    EXPECT_DOUBLE_EQ(layout().items.at(0).x, 8);
    EXPECT_DOUBLE_EQ(layout().items.at(2).x, 8);
    choose(u"Distribuir en &vertical"_s);
    // Between the first (y 5) and the last (y 9) the middle one comes to 7.
    EXPECT_DOUBLE_EQ(layout().items.at(2).y, 7);
}

TEST_F(DesignerWindowTest, AReportTheProgramRefusesOpensWithItsMessageAndLine)
{
    const QString bad = m_dir.filePath(u"MALO.rpt"_s);
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The third line gives x with a decimal comma.
    file.write("cheque ancho=180 alto=80\n# bien\ncampo IMPORTE x=10,5 y=5\n");
    file.close();
    m_op->op().answerMessage(1, u"MALO.rpt, línea 3: '10,5' no es un número válido para 'x'"_s);
    EXPECT_FALSE(m_window->openFile(bad));
    ASSERT_FALSE(m_op->op().shown().isEmpty());
    // The message shown ends with the line number and the refused line itself.
    EXPECT_TRUE(m_op->op().shown().back().text.endsWith(u"Línea 3:\ncampo IMPORTE x=10,5 y=5"_s))
        << m_op->op().shown().back().text.toStdString();
}

TEST_F(DesignerWindowTest, ANewReportFromTheFileMenuIsWrittenWhereItWasNamed)
{
    // Named without an extension, the document gets ".rpt" appended.
    const QString path = m_dir.filePath(u"BANCO_NUEVO"_s);
    m_op->op().answerInput(path, u"Archivo del reporte nuevo"_s);
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(m_window->document().isOpen());
    EXPECT_EQ(m_window->document().path(), path + u".rpt"_s);
    EXPECT_TRUE(m_window->windowTitle().startsWith(u"BANCO_NUEVO.rpt"_s))
        << m_window->windowTitle().toStdString();
    // "170 x 76" sets both the cheque and the sheet to 170 x 76 mm.
    m_op->op().answerInput(u"170 x 76"_s, u"Medidas del cheque"_s);
    choose(u"&Medidas del cheque..."_s);
    m_op->op().answerInput(u"NOMBRE"_s);
    choose(u"&Campo de la tabla..."_s);
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    const ReportLayout saved = LayoutParser::parseFile(path + u".rpt"_s);
    EXPECT_EQ(saved.cheque, QSizeF(170, 76));
    EXPECT_EQ(saved.sheet, QSizeF(170, 76));
    ASSERT_EQ(saved.items.size(), 1u);
    EXPECT_EQ(saved.items.front().name, u"NOMBRE"_s);
}

TEST_F(DesignerWindowTest, ClosingWithChangesAsksFirst)
{
    open(m_path);
    // Tab selects item 0, and Shift+Down moves it 1 mm, from y 5 to y 6.
    QTest::keyClick(canvas(), Qt::Key_Tab);
    QTest::keyClick(canvas(), Qt::Key_Down, Qt::ShiftModifier);
    const QString original = savedText();
    m_op->op().answerMessage(2, u"¿Guarda los cambios de \"BANCO.rpt\"?"_s);
    // Answered with 2, the close is refused and the window stays open with the file unchanged.
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    m_op->op().answerMessage(6, u"¿Guarda los cambios"_s);
    // Answered with 6, the changes are written and the close goes through.
    EXPECT_TRUE(m_window->close());
    EXPECT_NE(savedText(), original);
    EXPECT_DOUBLE_EQ(LayoutParser::parseFile(m_path).items.front().y, 6);
}

} // namespace
