// The sample cheque the designer lays a report out with stresses it as its comment promises.
#include "designer/SampleCheque.h"
#include "app/ImporteLetras.h"
#include "report/ReportLayout.h"
#include "support/QStringPrinter.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SampleChequeTest, TheLongestAmountInWordsUnderAMillion)
{
    // Measures the length in characters of the sample amount written in words.
    const qsizetype sample = NumeroEnLetras(QString::number(SampleCheque::Pesos)).size();
    qsizetype longest = 0;
    int which = 0;
    // Every whole amount from 1 to 999999 is tried. Only a strictly longer text replaces the
    // record, so on a tie which holds the smallest amount.
    for (int pesos = 1; pesos < 1000000; ++pesos) {
        const qsizetype size = NumeroEnLetras(QString::number(pesos)).size();
        if (size > longest) {
            longest = size;
            which = pesos;
        }
    }
    EXPECT_EQ(sample, longest) << which << ": " << NumeroEnLetras(QString::number(which)).toStdString();
}

TEST(SampleChequeTest, PayeeOfSixtyAndADeferredDate)
{
    const ReportRow row = SampleCheque::row();
    // The payee must be exactly 60 characters.
    EXPECT_EQ(row.at(ReportColumns::indexOf(u"NOMBRE"_s)).toString().size(), 60);
    // Both dates are parsed as dd/MM/yyyy. Any other format gives an invalid QDate, which the
    // ASSERT catches before the dates are compared.
    const QDate issued =
        QDate::fromString(row.at(ReportColumns::indexOf(u"FECHA"_s)).toString(), u"dd/MM/yyyy"_s);
    const QDate due =
        QDate::fromString(row.at(ReportColumns::indexOf(u"VENCIMIENTO"_s)).toString(), u"dd/MM/yyyy"_s);
    ASSERT_TRUE(issued.isValid() && due.isValid());
    EXPECT_GT(due, issued);
    // Only the start is compared, so the words may go on after the pesos.
    EXPECT_TRUE(row.at(ReportColumns::indexOf(u"IMPORTEENLETRA"_s))
                    .toString()
                    .startsWith(NumeroEnLetras(QString::number(SampleCheque::Pesos))));
}

} // namespace
