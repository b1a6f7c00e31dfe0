#pragma once

#include "../report/PdfWords.h"
#include "ChequeWindowFixture.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

class Generation : public ChequeWindowFixture
{
protected:
    void SetUp() override
    {
        ChequeWindowFixture::SetUp();
        ASSERT_TRUE(ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, programFolder()));
        m_pdf = folder() + u"/cheques.pdf"_s;
    }

    FrmTalonex& startPrintingToPdf(bool reimpresion = false, const QString& usuario = DemoDb::AdminUser)
    {
        start(reimpresion, usuario);
        w().setArchivoPdf(m_pdf);
        return w();
    }

    /// The cheque number of the accounting line of a voucher number of the test account.
    QString numberOfVoucher(const QString& numero)
    {
        return scalar(
                   u"SELECT NroComprobanteBancario FROM MV_ASIENTOS WHERE Cuenta = '1.1.02.02' AND Numero = '"_s +
                   numero + u"' AND Tipo_Reg = 'C'"_s)
            .toString();
    }

    int printRows() { return scalar(u"SELECT count(*) FROM AUX_IMPRESION"_s).toInt(); }
    /// The print-table numbers in order, "100,101".
    QString printNumbers()
    {
        return column(u"SELECT NUMERO FROM AUX_IMPRESION ORDER BY NUMERO"_s).join(u',');
    }

    /// F10 on the window, as the operator presses "Grabar".
    void pressGrabar() { QTest::keyClick(&w(), Qt::Key_F10); }

    void clickButton(const QString& name)
    {
        QPushButton* button = w().findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /// The ticks of the list, in its order ("x" ticked, "." not).
    QString ticks()
    {
        QString out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out += list()->topLevelItem(i)->checkState(0) == Qt::Checked ? u'x' : u'.';
        return out;
    }

    /// Clicks the banner's cancel button as soon as the run lets events through.
    void pressCancelDuringTheRun()
    {
        QTimer::singleShot(0, [] {
            if (Lbf_CtrlDisplay* banner = gDisplay().ventana())
                banner->findChild<QPushButton*>(u"CmdDisplayCancelar"_s)->click();
        });
    }

    QString m_pdf;
};
