// The stand-in executables run as the launcher runs them: one parameter string built by the
// launcher's own routine, the output written instead of a window.
#include "suite/ProgramaSuite.h"
#include "support/ProgramFixture.h"

#include "app/AppState.h"
#include "app/MenuExes.h"
#include "demo/DemoDatabase.h"
#include "zimbrel2/Currency.h"
#include "zimbrel2/RegionalSettings.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace {

struct Resultado
{
    // Stays -1 when the process did not exit normally (crash, kill or timeout).
    int codigo = -1;
    QString salida;
};

// Holds the identity of one voucher with a cheque, plus the line count and debit/credit totals of
// its entry, as read straight from the database.
struct Voucher
{
    QString tc, sucursal, numero, letra;
    int lineas = 0;
    double debe = 0;
    double haber = 0;
    QString cheque;
};

class ProgramasTest : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        resetAppState();
        // Each program is installed into the fixture's program folder, and its path is kept under
        // its name for corre.
        for (const QString& p : {u"Cons_MV_Asientos"_s, u"V_TA_TABLAS"_s, u"V_MA_CLIENTES"_s})
            m_programas.insert(p, ProgramaSuite::instala(p, programFolder()));
    }

    void TearDown() override
    {
        resetAppState();
        ProgramFixture::TearDown();
    }

    /// The launcher's parameter string for `usuario` with the additional parameter `adicional`.
    QString lanzamiento(const QString& adicional, const QString& usuario = DemoDb::AdminUser)
    {
        // Globals are reset before opening, so the string reflects only this user and cash box.
        // They are reset again afterwards, so the child process is the only one that opens the
        // database with that string.
        DataGlobals::reset();
        openMain(usuario);
        appState().gUsuarioLogeado = usuario;
        appState().gCaja = u"1"_s;
        const QString parametros = ParametrosLanzamiento(adicional);
        DataGlobals::reset();
        return parametros;
    }

    Resultado corre(const QString& programa, const QStringList& argumentos)
    {
        QProcess proceso;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // es_AR makes the programs format amounts the way monto does below.
        env.insert(u"LC_ALL"_s, u"es_AR.UTF-8"_s); // Argentine regional settings
        // These variables are removed so the runner's own environment cannot redirect the output
        // or the row to add. Only the arguments given here do.
        env.remove(u"TALONEX_SUITE_SALIDA"_s);
        env.remove(u"TALONEX_SUITE_ALTA"_s);
        proceso.setProcessEnvironment(env);
        proceso.start(m_programas.value(programa), argumentos);
        // Waits 30 s. A program still running after that is killed and reaped, and corre reports
        // -1.
        EXPECT_TRUE(proceso.waitForFinished(30000)) << programa.toStdString();
        if (proceso.state() != QProcess::NotRunning) {
            proceso.kill();
            proceso.waitForFinished();
        }
        return {proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1,
                QString::fromUtf8(proceso.readAllStandardOutput())};
    }

    /// A cheque's voucher of the demo and what its entry holds, read beside the programs.
    Voucher chequeDelDemo()
    {
        // Picks the cheque line (Tipo_Reg 'C') with the lowest voucher number whose bank number is
        // not "*-", so each run uses the same voucher.
        QSqlDatabase db = openMainDatabase();
        QSqlQuery q(db);
        EXPECT_TRUE(
            q.exec(u"SELECT TC, Sucursal, Numero, Letra, NroComprobanteBancario FROM MV_ASIENTOS "
                   u"WHERE Tipo_Reg = 'C' AND NroComprobanteBancario <> '*-' ORDER BY Numero LIMIT 1"_s));
        EXPECT_TRUE(q.next());
        Voucher v;
        v.tc = q.value(0).toString();
        v.sucursal = q.value(1).toString();
        v.numero = q.value(2).toString();
        v.letra = q.value(3).toString();
        v.cheque = q.value(4).toString();
        QSqlQuery t(db);
        // Counts that voucher's lines and sums its debit ('D') and credit ('H') amounts. The sums
        // give the expected totals row.
        EXPECT_TRUE(
            t.exec(u"SELECT COUNT(*), SUM(CASE WHEN DebeHaber = 'D' THEN Importe ELSE 0 END), "
                   u"SUM(CASE WHEN DebeHaber = 'H' THEN Importe ELSE 0 END) FROM MV_ASIENTOS WHERE TC = '"_s +
                   v.tc + u"' AND Sucursal = '"_s + v.sucursal + u"' AND Numero = '"_s + v.numero +
                   u"' AND Letra = '"_s + v.letra + u"'"_s));
        EXPECT_TRUE(t.next());
        v.lineas = t.value(0).toInt();
        v.debe = t.value(1).toDouble();
        v.haber = t.value(2).toDouble();
        return v;
    }

    static QString monto(double importe)
    {
        // Formats an amount as the programs print it under Argentine settings, for example 9876.54
        // becomes "9.876,54".
        return Currency::fromDouble(importe)->toDisplayText(RegionalSettings::argentina());
    }

    QMap<QString, QString> m_programas;
};

TEST_F(ProgramasTest, TheLedgerViewerShowsTheEntryOfTheVoucherInEveryFormItArrives)
{
    const Voucher v = chequeDelDemo();
    ASSERT_GE(v.lineas, 2);
    // The rest of the parameter without the type. Every variant below shares it.
    const QString sinTipo =
        u"|@Sucursal="_s + v.sucursal + u"|@Numero="_s + v.numero + u"|@Letra="_s + v.letra + u"|"_s;
    const QString adicionales[] = {
        u"@TC="_s + v.tc + sinTipo,                        // as the cheque list writes it now
        u"@TC="_s + v.tc.leftJustified(4, u' ') + sinTipo, // padded, as typed by hand
        u"X @TC="_s + v.tc + sinTipo,                      // the launcher drops what precedes a blank
        u"@TC="_s + v.tc + u"  "_s + sinTipo,              // the type's padding cut away by the launcher
    };
    for (const QString& adicional : adicionales) {
        SCOPED_TRACE(adicional.toStdString());
        // Cut at its first blank, as the launcher cuts it before building the string.
        QString parametro = adicional;
        // Only the text after the first blank reaches ParametrosLanzamiento. For "X @TC=…" that
        // leaves "@TC=…", and for a type followed by blanks it leaves the remaining fields.
        const qsizetype blank = parametro.indexOf(u' ');
        if (blank >= 0)
            parametro = parametro.mid(blank + 1);
        // "--salida -" sends the output to standard output instead of a window.
        const Resultado r = corre(u"Cons_MV_Asientos"_s, {u"--salida"_s, u"-"_s, lanzamiento(parametro)});
        EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
        const QStringList lineas = r.salida.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lineas.size(), 3) << r.salida.toStdString();
        EXPECT_EQ(lineas[0], u"Asiento del comprobante "_s + v.tc + u' ' + v.sucursal + u'-' + v.numero +
                                 u' ' + v.letra);
        EXPECT_EQ(r.salida.count(u"\n"_s), v.lineas + 4)
            << r.salida.toStdString(); // title, entry, header, totals
        // The cheque line ends with its bank number after a tab.
        EXPECT_TRUE(r.salida.contains(u'\t' + v.cheque + u'\n')) << "the cheque line carries its number";
        // The totals row has empty account, name and detail columns and an empty last column,
        // hence the leading and trailing tabs.
        EXPECT_EQ(lineas.back(), u"Totales\t\t\t"_s + monto(v.debe) + u'\t' + monto(v.haber) + u'\t');
    }
}

TEST_F(ProgramasTest, TheLedgerViewerSaysWhyItShowsNothing)
{
    struct Caso
    {
        const char* nombre;
        QStringList argumentos;
        int codigo;
        QString mensaje;
    };
    // The exit codes are 3 when no entry exists, 2 when the parameter names no voucher or is
    // missing, and 1 when the database cannot be opened.
    const Caso casos[] = {
        {"voucher that does not exist",
         {u"--salida"_s, u"-"_s, lanzamiento(u"@TC=OP|@Sucursal=0009|@Numero=99999999|@Letra=Z|"_s)},
         3,
         u"Mensaje (Aviso al operador): No existe el asiento del comprobante OP 0009-99999999 Z."_s},
        {"parameter that names no voucher",
         {u"--salida"_s, u"-"_s, lanzamiento(u"Reimpresion"_s)},
         2,
         u"Mensaje (Aviso al operador): No se puede leer el comprobante a mostrar: \"Reimpresion\"."_s},
        {"no parameter string",
         {u"--salida"_s, u"-"_s},
         2,
         u"Mensaje (Aviso al operador): No se puede leer"_s},
        {"a database that is not there",
         {u"--salida"_s, u"-"_s,
          lanzamiento(u"@TC=OP|@Sucursal=0001|@Numero=1|@Letra=A|"_s)
              .replace(u"@dbname=TALONEX_DEMO"_s, u"@dbname=NO_EXISTE"_s)},
         1,
         u"Mensaje (Aviso al operador): No se pudo abrir la conexion con la base de datos."_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Resultado r = corre(u"Cons_MV_Asientos"_s, c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << r.salida.toStdString();
        EXPECT_TRUE(r.salida.contains(c.mensaje)) << r.salida.toStdString();
        // No case prints a totals row.
        EXPECT_FALSE(r.salida.contains(u"Totales"_s));
    }
}

TEST_F(ProgramasTest, TheLedgerViewerWhoseReadFailsSaysSoAndEndsWithItsOutput)
{
    const Voucher v = chequeDelDemo();
    // Passed as a single parameter, without the blank cuts of the first test.
    const QString parametro = u"@TC="_s + v.tc + u"|@Sucursal="_s + v.sucursal + u"|@Numero="_s + v.numero +
                              u"|@Letra="_s + v.letra + u"|"_s;
    const QString parametros = lanzamiento(parametro);
    // The entry's statement reads the chart of accounts: without it the read fails.
    exec(u"ALTER TABLE MA_CUENTAS RENAME TO MA_CUENTAS_VIEJA"_s);
    const Resultado r = corre(u"Cons_MV_Asientos"_s, {u"--salida"_s, u"-"_s, parametros});
    // The table is renamed back at once, before any assertion can stop the test.
    exec(u"ALTER TABLE MA_CUENTAS_VIEJA RENAME TO MA_CUENTAS"_s);
    // Exit code 4 marks a failed read. The output mentions the failing AbrirRecordset and names
    // the voucher.
    EXPECT_EQ(r.codigo, 4) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains(u"AbrirRecordset"_s)) << r.salida.toStdString();
    EXPECT_TRUE(
        r.salida.contains(u"Mensaje (Aviso al operador): No se pudo leer el asiento del comprobante "_s +
                          v.tc + u' ' + v.sucursal + u'-' + v.numero + u' ' + v.letra + u'.'))
        << r.salida.toStdString();
    EXPECT_FALSE(r.salida.contains(u"Totales"_s));
}

TEST_F(ProgramasTest, TheMaintenanceProgramsAddTheRowOfTheirTableAsAdministratorOnly)
{
    struct Caso
    {
        const char* nombre;
        QString programa;
        QString adicional;
        QString usuario;
        QString fila;
        int codigo;
        QString mensaje;
        QString consulta;
        QString esperado;
    };
    // V_MA_CLIENTES adds to MA_PROVEEDORES for "0" and to MA_CLIENTES for "1". Any other kind
    // exits with code 2. V_TA_TABLAS takes a lookup view name and adds to its table. A plain user
    // is refused with code 3 and nothing is stored.
    const Caso casos[] = {
        {"supplier", u"V_MA_CLIENTES"_s, u"0"_s, DemoDb::AdminUser,
         u"CODIGO=P9100\nRAZON_SOCIAL=Ñandú Agro S.A.\nCUIT=30-70000001-5\n"_s, 0,
         u"Registro agregado en MA_PROVEEDORES."_s,
         u"SELECT RAZON_SOCIAL FROM VT_PROVEEDORES WHERE CODIGO = 'P9100'"_s, u"Ñandú Agro S.A."_s},
        {"client", u"V_MA_CLIENTES"_s, u"1"_s, DemoDb::AdminUser,
         u"CODIGO=C9100\nRAZON_SOCIAL=Cliente Uno\n"_s, 0, u"Registro agregado en MA_CLIENTES."_s,
         u"SELECT RAZON_SOCIAL FROM VT_CLIENTES WHERE CODIGO = 'C9100'"_s, u"Cliente Uno"_s},
        {"table of a lookup view", u"V_TA_TABLAS"_s, u"V_TA_RUBROS"_s, DemoDb::AdminUser,
         u"IdRubro=ZZ\nDescripcion=Rubro nuevo\n"_s, 0, u"Registro agregado en TA_RUBROS."_s,
         u"SELECT Descripcion FROM V_TA_RUBROS WHERE IdRubro = 'ZZ'"_s, u"Rubro nuevo"_s},
        {"plain user", u"V_MA_CLIENTES"_s, u"0"_s, DemoDb::PlainUser, u"CODIGO=P9101\nRAZON_SOCIAL=No va\n"_s,
         3, u"atributo administrador"_s, u"SELECT COUNT(*) FROM MA_PROVEEDORES WHERE CODIGO = 'P9101'"_s,
         u"0"_s},
        {"name that is no table", u"V_TA_TABLAS"_s, u"TA_RUBROS,TA_USUARIOS"_s, DemoDb::AdminUser,
         u"IdRubro=ZY\nDescripcion=No va\n"_s, 2, u"Nombre de tabla no valido: \"TA_RUBROS,TA_USUARIOS\"."_s,
         u"SELECT COUNT(*) FROM TA_RUBROS WHERE IdRubro = 'ZY'"_s, u"0"_s},
        {"unknown kind of record", u"V_MA_CLIENTES"_s, u"7"_s, DemoDb::AdminUser, u"CODIGO=P9102\n"_s, 2,
         u"Parametro no valido: \"7\""_s, u"SELECT COUNT(*) FROM MA_PROVEEDORES WHERE CODIGO = 'P9102'"_s,
         u"0"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The row to add is rewritten for each case as column=value lines in UTF-8, so "Ñandú"
        // must arrive intact.
        QFile alta(folder() + u"/alta.txt"_s);
        ASSERT_TRUE(alta.open(QIODevice::WriteOnly | QIODevice::Truncate));
        alta.write(c.fila.toUtf8());
        alta.close();
        // --alta names the row file. The launcher string comes last, as in the ledger tests.
        const Resultado r = corre(c.programa, {u"--salida"_s, u"-"_s, u"--alta"_s, alta.fileName(),
                                               lanzamiento(c.adicional, c.usuario)});
        EXPECT_EQ(r.codigo, c.codigo) << r.salida.toStdString();
        EXPECT_TRUE(r.salida.contains(c.mensaje)) << r.salida.toStdString();
        // The check query returns either the stored value or a count of 0, compared as text.
        EXPECT_EQ(scalar(c.consulta).toString(), c.esperado);
    }
}

TEST_F(ProgramasTest, WithoutARowToAddTheMaintenanceProgramTellsWhatItsWindowShows)
{
    // Without --alta, the program prints its title, the tab-separated column names and the table's
    // row count.
    const Resultado r = corre(u"V_TA_TABLAS"_s, {u"--salida"_s, u"-"_s, lanzamiento(u"V_TA_RUBROS"_s)});
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    EXPECT_EQ(r.salida, u"Mantenimiento de V_TA_RUBROS (TA_RUBROS)\nIdRubro\tDescripcion\n"_s +
                            scalar(u"SELECT COUNT(*) FROM TA_RUBROS"_s).toString() + u" filas\n"_s);
}

} // namespace
