// The designer's test print and printer calibration on the tests' own print server, read back from
// what the queue received.
#include "../printing/PrintServerFixture.h"
#include "../report/PdfWords.h"
#include "DesignerCommand.h"
#include "designer/DesignerWindow.h"
#include "report/PrinterCalibration.h"
#include "support/ShippedFiles.h"

#include <QAction>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DesignerPrint : public PrintServerFixture
{
protected:
    void SetUp() override
    {
        PrintServerFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(ShippedFiles::install(u"CALIBRACION.rpt"_s, programFolder()));
        ASSERT_TRUE(ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, folder() + u'/'));
        m_window = std::make_unique<DesignerWindow>();
        ASSERT_TRUE(m_window->openFile(folder() + u"/IMPRESION_CHEQUES.rpt"_s));
    }

    void TearDown() override
    {
        m_window.reset();
        PrintServerFixture::TearDown();
    }

    void choose(const QString& text) { chooseDesignerCommand(*m_window, text); }

    std::unique_ptr<DesignerWindow> m_window;
};

TEST_F(DesignerPrint, CalibratesThePrinterThenPrintsATestChequeWithThatCalibration)
{
    // A test print as the printer stands: where its words land is the printer's own offset.
    op().answerPrinter(Cheques);
    choose(u"&Imprimir una prueba..."_s);
    waitForJobs(Cheques);
    const QString before = server().outputAsPdf(Cheques);
    ASSERT_FALSE(before.isEmpty()) << server().logTail().toStdString();
    EXPECT_EQ(pdfPageCount(before), 1);
    EXPECT_NEAR(pdfPageSize(before).width(), 210, 0.5);
    const std::vector<PdfWord> first = readPdfWords(before);
    const std::vector<PdfWord> payBefore = wordsNamed(first, u"Páguese"_s);
    ASSERT_EQ(payBefore.size(), 1u);
    ASSERT_EQ(wordsNamed(first, u"COOPERATIVA"_s).size(), 1u);
    EXPECT_FALSE(wordsNamed(first, u"cincuenta"_s).empty());

    // The wizard: the grid on the queue with no correction, then the two offsets measured.
    op().answerPrinter(Cheques);
    op().answerInput(u"1.5"_s, u"hacia la derecha"_s);
    op().answerInput(u"-0,5"_s, u"hacia abajo"_s);
    choose(u"&Calibrar la impresora..."_s);
    waitForJobs(Cheques);
    const QString grid = server().outputAsPdf(Cheques);
    ASSERT_FALSE(grid.isEmpty()) << server().logTail().toStdString();
    EXPECT_EQ(pdfPageCount(grid), 1);
    EXPECT_FALSE(wordsNamed(readPdfWords(grid), u"10"_s).empty());
    QFile calibration(programFolder() + u"impresoras.cal"_s);
    ASSERT_TRUE(calibration.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(calibration.readAll()), u"impresora \"Cheques\" x=1.5 y=-0.5\n"_s);
    EXPECT_TRUE(m_window->statusText().contains(u"Calibración de \"Cheques\" guardada"_s))
        << m_window->statusText().toStdString();

    // The next test print moves by the calibration: 1.5 mm to the right, half a millimetre up.
    op().answerPrinter(Cheques);
    choose(u"&Imprimir una prueba..."_s);
    waitForJobs(Cheques);
    const QString after = server().outputAsPdf(Cheques);
    ASSERT_FALSE(after.isEmpty()) << server().logTail().toStdString();
    const std::vector<PdfWord> payAfter = wordsNamed(readPdfWords(after), u"Páguese"_s);
    ASSERT_EQ(payAfter.size(), 1u);
    EXPECT_NEAR(payAfter.front().box.left() - payBefore.front().box.left(), 1.5, 0.1);
    EXPECT_NEAR(payAfter.front().box.top() - payBefore.front().box.top(), -0.5, 0.1);
}

TEST_F(DesignerPrint, APrinterThatIsNotThereIsToldNotPrinted)
{
    op().answerPrinter(u"NoExiste"_s);
    op().answerMessage(1, u"NoExiste"_s);
    choose(u"&Imprimir una prueba..."_s);
    EXPECT_TRUE(server().completedJobs(Cheques).isEmpty());
}

} // namespace
