// The room a window's title asks for, whatever its length.
#include "zimbrel2/MedidaTextos.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(MedidaTextos, ALongerTitleNeverAsksForLessRoom)
{
    // Qt sums a text's advances in 32 bits: a title of three million letters wrapped to a negative
    // width. Past the largest width a widget takes, the title asks for that width.
    QWidget ventana;
    int anterior = 0;
    for (const qsizetype letras : {qsizetype(10), qsizetype(4097), qsizetype(300000)}) {
        SCOPED_TRACE(letras);
        const int ancho = MedidaTextos::anchoTitulo(QString(letras, u'W'), &ventana);
        EXPECT_GT(ancho, anterior);
        EXPECT_LE(ancho, QWIDGETSIZE_MAX);
        anterior = ancho;
    }
    EXPECT_EQ(MedidaTextos::anchoTitulo(QString(3000000, u'W'), &ventana), QWIDGETSIZE_MAX);
}

} // namespace
