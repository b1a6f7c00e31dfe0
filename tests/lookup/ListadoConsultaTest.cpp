// What a list lookup lists, built without a window from real recordsets of the demo database:
// column headers and widths in letters, row texts, ticks and stock colours.
#include "lookup/ListadoConsulta.h"
#include "data/AdoRecordset.h"
#include "support/ProgramFixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test starts with the main demo database open and shares one recordset, m_rs. Each abre call
// reuses it, and TearDown closes it.
class Listado : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // If the base fixture failed fatally, the database is not opened and the test ends with
        // the failure the base fixture recorded.
        if (HasFatalFailure())
            return;
        openMain();
    }

    void TearDown() override
    {
        // Closes whatever recordset the last abre left open before the base fixture tears down the
        // database connection.
        DataGlobals::gDB().CierraRecordset(&m_rs);
        ProgramFixture::TearDown();
    }

    // Closes and resets m_rs before opening, so earlier results never leak into the new recordset.
    // The returned reference is only good until the next abre or TearDown. A failed open is a
    // non-fatal expectation that reports the statement, so the test goes on with a closed
    // recordset.
    AdoRecordset& abre(QString sql)
    {
        DataGlobals::gDB().CierraRecordset(&m_rs);
        m_rs = AdoRecordset();
        DataGlobals::gDB().AbrirRecordset(sql, m_rs, nullptr, 0, 1, -1, true);
        EXPECT_TRUE(m_rs.isOpen()) << sql.toStdString();
        return m_rs;
    }

    // Opens the statement with abre and lets Encolumnar build one Columna per field.
    // valoresDefault is passed through unchanged; a value such as "@10" widens the columns.
    QList<ListadoConsulta::Columna> columnas(const QString& sql, const QString& valoresDefault = {})
    {
        QList<ListadoConsulta::Columna> out;
        ListadoConsulta::Encolumnar(abre(sql), sql, valoresDefault, out);
        return out;
    }

    // Options that carry only the statement; each test then sets the fields it needs.
    static ListadoConsulta::Opciones opciones(const QString& sql)
    {
        ListadoConsulta::Opciones o;
        o.sql = sql;
        return o;
    }

    AdoRecordset m_rs;
};

TEST_F(Listado, ColumnsTakeTheFieldSizeInLettersCappedAndWidenedByTen)
{
    // first and second are the expected letters of the two columns; ensanchada is whether the
    // second column is marked as widened.
    struct Case
    {
        QString sql;
        QString valoresDefault;
        int first;
        int second;
        bool ensanchada;
    };
    // Widening adds ten letters to each column. In the third case, CODIGO goes from 10 to 20 and
    // Descripcion from 60 to 70.
    const Case cases[] = {
        {u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s, {}, 10, 60, false},
        {u"SELECT Codigo, Descripcion FROM MA_CUENTAS"_s, {}, 15, 60, false},
        {u"SELECT CODIGO, Descripcion FROM TA_CCOSTO"_s, u"@10"_s, 20, 70, true},
        // A numeric field is twelve letters whatever its size.
        {u"SELECT IdArticulo, Precio1 FROM MA_ARTICULOS"_s, {}, 20, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QList<ListadoConsulta::Columna> cols = columnas(c.sql, c.valoresDefault);
        // An ASSERT inside the loop stops the whole test at the first case that returns the wrong
        // number of columns.
        ASSERT_EQ(cols.size(), 2);
        EXPECT_EQ(cols[0].letras, c.first);
        EXPECT_EQ(cols[1].letras, c.second);
        EXPECT_EQ(cols[1].ensanchada, c.ensanchada);
        // A real field has a size, so the first column is never sinTamano, and its header is the
        // field name itself.
        EXPECT_FALSE(cols[0].sinTamano);
        EXPECT_EQ(cols[0].titulo, cols[0].campo);
    }
}

TEST_F(Listado, ArticlePriceHeadersComeFromTheConfigurationAndAreNeverWidened)
{
    QSqlQuery config(openMainDatabase());
    // The header for PRECIO1 is read from ta_configuracion under NOM_PCLASE1. The padded value
    // checks that the header comes out trimmed, as "Lista mayorista".
    ASSERT_TRUE(config.exec(
        u"UPDATE ta_configuracion SET Valor = ' Lista mayorista ' WHERE Clave = 'NOM_PCLASE1'"_s));
    // Exactly one changed row proves the key exists in the demo data, so the header really comes
    // from it.
    ASSERT_EQ(config.numRowsAffected(), 1);
    // Removing NOM_PCLASE2 shows what a missing class name gives: the empty header checked below.
    ASSERT_TRUE(config.exec(u"DELETE FROM ta_configuracion WHERE Clave = 'NOM_PCLASE2'"_s));
    const QList<ListadoConsulta::Columna> cols =
        columnas(u"SELECT IDARTICULO, PRECIO1, PRECIO2 FROM V_MA_ARTICULOS"_s, u"@10"_s);
    ASSERT_EQ(cols.size(), 3);
    EXPECT_EQ(cols[0].titulo, u"IDARTICULO"_s);
    EXPECT_EQ(cols[1].titulo, u"Lista mayorista"_s);
    EXPECT_EQ(cols[1].campo, u"PRECIO1"_s);
    // An unset class name gives an empty header.
    EXPECT_EQ(cols[2].titulo, QString());
    // "@10" is passed, yet none of the three columns is widened, IDARTICULO included.
    for (const ListadoConsulta::Columna& c : cols)
        EXPECT_FALSE(c.ensanchada) << c.campo.toStdString();
}

TEST_F(Listado, ExpressionsWithoutSizeAreAsWideAsTheirLongestValueOrHeader)
{
    const QString sql = u"SELECT RTRIM(CODIGO) AS CODIGO, RTRIM(Descripcion) AS Descripcion FROM TA_CCOSTO"_s;
    const QList<ListadoConsulta::Columna> cols = columnas(sql);
    ASSERT_EQ(cols.size(), 2);
    // An RTRIM expression has no field size, so both columns are sinTamano and their width comes
    // from LetrasPorContenido.
    EXPECT_TRUE(cols[0].sinTamano);
    EXPECT_TRUE(cols[1].sinTamano);
    const QList<ListadoConsulta::Fila> filas = ListadoConsulta::Leer(abre(sql), opciones(sql));
    // "CODIGO" (6) is longer than every code; "Distribución y reparto" (22) is the longest text.
    EXPECT_EQ(ListadoConsulta::LetrasPorContenido(u"CODIGO"_s, filas, 0, false), 6);
    EXPECT_EQ(ListadoConsulta::LetrasPorContenido(u"Descripcion"_s, filas, 1, false), 22);
    // A true last argument adds ten to the 22 letters of the longest text, giving 32.
    EXPECT_EQ(ListadoConsulta::LetrasPorContenido(u"Descripcion"_s, filas, 1, true), 32);
    // A single row whose only text is 90 letters, not ticked and without colour. The width it
    // yields is capped at AnchoMaximoColumna.
    const QList<ListadoConsulta::Fila> largas{{{QString(90, u'x')}, false, {}}};
    EXPECT_EQ(ListadoConsulta::LetrasPorContenido(u"C"_s, largas, 0, false),
              ListadoConsulta::AnchoMaximoColumna);
}

TEST_F(Listado, RowsKeepTheStatementsOrderAndTheDefaultValuesTickThemWithTickBoxesOnly)
{
    const QString sql = u"SELECT CODIGO, Descripcion FROM TA_CCOSTO ORDER BY CODIGO"_s;
    QSqlQuery expected(openMainDatabase());
    // Reads the same codes directly and trims them. The listing's first texts must equal these, in
    // the statement's order.
    ASSERT_TRUE(expected.exec(u"SELECT CODIGO, Descripcion FROM TA_CCOSTO ORDER BY CODIGO"_s));
    QStringList codes;
    while (expected.next())
        codes << expected.value(0).toString().trimmed();
    // Three codes are needed so that rows 0 and 2 are ticked with an unticked row between them.
    ASSERT_GE(codes.size(), 3);

    ListadoConsulta::Opciones o = opciones(sql);
    // The lower-case field name still finds the CODIGO column for the tick test.
    o.campoDevuelto = u"codigo"_s;
    o.checkBoxes = true;
    o.valoresDefault = codes[0] + u";"_s + codes[2];
    const QList<ListadoConsulta::Fila> filas = ListadoConsulta::Leer(abre(sql), o);
    ASSERT_EQ(filas.size(), codes.size());
    EXPECT_TRUE(filas[0].marcada);
    EXPECT_TRUE(filas[2].marcada);
    EXPECT_FALSE(filas[1].marcada);
    for (qsizetype i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filas[i].textos.size(), 2);
        EXPECT_EQ(filas[i].textos[0], codes[i]);
        // A plain substring test, as the suite's lookups always made it.
        EXPECT_EQ(filas[i].marcada, o.valoresDefault.contains(codes[i], Qt::CaseInsensitive));
        EXPECT_FALSE(filas[i].color);
    }
    // With tick boxes off, the same default values tick no row.
    o.checkBoxes = false;
    for (const ListadoConsulta::Fila& f : ListadoConsulta::Leer(abre(sql), o))
        EXPECT_FALSE(f.marcada);
    // A statement with no rows gives an empty list.
    EXPECT_TRUE(ListadoConsulta::Leer(abre(u"SELECT CODIGO FROM TA_CCOSTO WHERE 1 = 0"_s), o).isEmpty());
}

TEST_F(Listado, ArticleRowsTakeTheColourOfTheirStockSituation)
{
    // The four level values are only compared as given; each case shows which level a reorder
    // point p and stock s choose.
    const QVariant n1 = 32768, n2 = 16711680, n3 = 33023, n4 = 255;
    struct Case
    {
        double p;
        double s;
        QVariant color;
    };
    // From these cases: p 0 with s 5 gives n1, p 3 with s 5 gives n2, and p 3 with s 1 gives n3.
    // Equal values, zero with zero, and any negative value give n4.
    const Case cases[] = {{0, 5, n1}, {3, 5, n2},  {3, 1, n3}, {0, 0, n4},
                          {3, 3, n4}, {-1, 5, n4}, {0, -2, n4}};
    for (const Case& c : cases)
        EXPECT_EQ(ListadoConsulta::ColorDeStock(c.p, c.s, n1, n2, n3, n4), c.color) << c.p << " " << c.s;

    // One article per case, with its reorder point and stock, read back through the listing.
    exec(u"CREATE TABLE stock_articulos (IDARTICULO VARCHAR(10), DESCRIPCION VARCHAR(40), PUNTOPEDIDO "
         u"NUMERIC(18,2), Stock NUMERIC(18,2))"_s);
    // The keys are A0 to A6, so removing the leading letter indexes back into cases. This works
    // only while there are fewer than ten cases.
    for (size_t i = 0; i < std::size(cases); ++i)
        exec(u"INSERT INTO stock_articulos VALUES ('A"_s + QString::number(i) + u"', 'Caso', "_s +
             QString::number(cases[i].p) + u", "_s + QString::number(cases[i].s) + u")"_s);
    const QString sql = u"SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM stock_articulos ORDER BY "
                        u"IDARTICULO"_s;
    ListadoConsulta::Opciones o = opciones(sql);
    o.muestraStock = u"SI"_s;
    o.stkNivel1 = n1;
    o.stkNivel2 = n2;
    o.stkNivel3 = n3;
    o.stkNivel4 = n4;
    const QList<ListadoConsulta::Fila> filas = ListadoConsulta::Leer(abre(sql), o);
    ASSERT_EQ(filas.size(), qsizetype(std::size(cases)));
    for (const ListadoConsulta::Fila& f : filas) {
        const Case& c = cases[f.textos[0].mid(1).toInt()];
        ASSERT_TRUE(f.color) << f.textos[0].toStdString();
        EXPECT_EQ(*f.color, c.color.toLongLong()) << c.p << " " << c.s;
    }
    // Colouring off, a list without the stock fields, or a colour that is not a number: no colour.
    o.muestraStock = u"NO"_s;
    EXPECT_FALSE(ListadoConsulta::Leer(abre(sql), o).first().color);
    o.muestraStock = u"SI"_s;
    // This view has no PUNTOPEDIDO or Stock column, so no row can be coloured.
    const QString sinStock = u"SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS"_s;
    o.sql = sinStock;
    EXPECT_FALSE(ListadoConsulta::Leer(abre(sinStock), o).first().color);
    o.sql = sql;
    // Level values that are not numbers give no colour even with colouring on.
    o.stkNivel1 = o.stkNivel2 = o.stkNivel3 = o.stkNivel4 = u"verde"_s;
    EXPECT_FALSE(ListadoConsulta::Leer(abre(sql), o).first().color);
}

TEST_F(Listado, TheStockColouringSettingIsReadWithoutRegardToCase)
{
    const QString sql =
        u"SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"_s;
    ListadoConsulta::Opciones o = opciones(sql);
    // Every level has a number, so the colour's presence depends only on the setting.
    o.stkNivel1 = o.stkNivel2 = o.stkNivel3 = o.stkNivel4 = 255;
    // Only "SI" in any case turns colouring on. A blank and "SIN" do not, so the match is exact
    // apart from case.
    const std::pair<QString, bool> cases[] = {
        {u"SI"_s, true},  {u"si"_s, true}, {u"Si"_s, true},
        {u"NO"_s, false}, {u" "_s, false}, {u"SIN"_s, false},
    };
    for (const auto& [setting, coloured] : cases) {
        o.muestraStock = setting;
        const QList<ListadoConsulta::Fila> filas = ListadoConsulta::Leer(abre(sql), o);
        ASSERT_FALSE(filas.isEmpty());
        EXPECT_EQ(filas.first().color.has_value(), coloured) << setting.toStdString();
    }
}

} // namespace
