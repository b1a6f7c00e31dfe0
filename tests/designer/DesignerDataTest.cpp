// The designer lays a report out with a row a run really wrote: the print table of a demo database
// named by the suite's parameter string.
#include "DesignerCommand.h"
#include "designer/DesignerCanvas.h"
#include "designer/DesignerWindow.h"
#include "support/ProgramFixture.h"
#include "support/ShippedFiles.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test starts from the shipped cheque report copied into the fixture's folder and opened in a
// new designer window, so the canvas begins on the sample cheque.
class DesignerData : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // Stops when the base setup already failed, so nothing is installed or opened without a
        // ready fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, folder() + u'/'));
        m_window = std::make_unique<DesignerWindow>();
        ASSERT_TRUE(m_window->openFile(folder() + u"/IMPRESION_CHEQUES.rpt"_s));
    }

    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down, while what the base set up
        // still exists.
        m_window.reset();
        ProgramFixture::TearDown();
    }

    void choose(const QString& text) { chooseDesignerCommand(*m_window, text); }

    // This is the connection string answered to the prompt that contains "@Server". It names the
    // server, the TALONEX_DEMO database and the demo user's default password.
    QString parametros() const
    {
        return u"@Server="_s + serverParameter() + u"; @DbName=TALONEX_DEMO; @Usuario=TESSARO; @Password="_s +
               DemoDb::DefaultPassword + u";"_s;
    }

    // The texts the canvas shows, in the order the engine laid them out.
    QStringList shownTexts() const
    {
        QStringList texts;
        // Only the first page is read, so the model must have at least one page. Lines, boxes and
        // images are skipped.
        for (const PageItem& item : m_window->canvas()->preview().model.pages.front().items) {
            if (item.kind == PageItem::Kind::Text)
                texts << item.text;
        }
        return texts;
    }

    std::unique_ptr<DesignerWindow> m_window;
};

TEST_F(DesignerData, TheChosenRowOfThePrintTableIsWhatTheCanvasShows)
{
    // Two rows for the same user. The test picks the second one, with number 102 and a due date of
    // 15/01/2027.
    exec(u"INSERT INTO AUX_IMPRESION (USUARIO, CUENTA, FECHA, VENCIMIENTO, NOMBRE, IMPORTE, IMPORTEENLETRA, "
         u"SERIE, NUMERO) VALUES ('PC01|JUAN', '1.1.02.02', '10/12/2026', '', 'Distribuidora del Litoral', "
         u"1500.5, 'mil quinientos con 50/100', 'B', 101), ('PC01|JUAN', '1.1.02.02', '11/12/2026', "
         u"'15/01/2027', 'Aceitera del Plata S.A.', 250, 'doscientos cincuenta con 00/100', 'B', 102)"_s);
    op().answerInput(parametros(), u"@Server"_s);
    // The answers are queued before the command runs. The row prompt gives the range 1 to 2, which
    // matches the two rows inserted above.
    op().answerInput(u"2"_s, u"Fila de AUX_IMPRESION (1 a 2)"_s);
    choose(u"Fila de una &base..."_s);
    const QStringList texts = shownTexts();
    // The chosen payee is expected three times on the first page, once for each cheque on the
    // sheet.
    EXPECT_EQ(texts.count(u"Aceitera del Plata S.A."_s), 3) << texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(texts.contains(u"00000102"_s)) << texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(texts.contains(u"enero"_s) || texts.contains(u"15/01/2027"_s));
    EXPECT_TRUE(m_window->statusText().contains(u"Fila 2 de AUX_IMPRESION: Aceitera del Plata S.A."_s))
        << m_window->statusText().toStdString();

    // Back to the sample cheque.
    choose(u"Cheque de &muestra"_s);
    EXPECT_FALSE(shownTexts().contains(u"Aceitera del Plata S.A."_s));
}

TEST_F(DesignerData, ADatabaseThatCannotBeOpenedIsToldAndTheSampleStays)
{
    // The server points at a folder that does not exist, so the database cannot be opened.
    op().answerInput(u"@Server=file://"_s + folder() +
                     u"/no_existe; @DbName=NADA; @Usuario=X; @Password=Y;"_s);
    op().answerMessage(1, u"No se puede abrir la base \"NADA\""_s);
    choose(u"Fila de una &base..."_s);
    // The sample cheque's text is still drawn after the failure.
    EXPECT_TRUE(shownTexts().contains(u"COOPERATIVA AGROPECUARIA DE PROVISION Y SERVICIOS SAN MARTIN"_s));
}

} // namespace
