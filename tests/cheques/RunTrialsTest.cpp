// Trials of the real program: several talonex processes numbering from one chequebook of one SQLite
// demo database at once, a generating process killed at a random moment, and two processes under one
// workstation key. After each trial the numbering invariant is checked with SQL: no number twice on
// the account, no cheque numbered twice, every cheque a run numbered with exactly one print row, no
// print row without its number.
#include "demo/DemoDatabase.h"
#include "support/DemoDbFixture.h"
#include "support/QStringPrinter.h"
#include "support/ShippedFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The trials number on the account with the most unnumbered cheques.
const QString Cuenta = DemoDb::BenchAccount;

// What one run of the program said it did.
struct Corrida
{
    int marcados = 0;
    int generados = 0;
    qint64 primero = 0;
    qint64 ultimo = 0;
};

class RunTrials : public DemoDbFixture
{
protected:
    void SetUp() override
    {
        DemoDbFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The program's own folder, with the default report beside it, and the folders its runs
        // write to.
        m_programa = folder() + u"/programa"_s;
        ASSERT_TRUE(QDir().mkpath(m_programa));
        ASSERT_TRUE(QDir().mkpath(folder() + u"/temp"_s));
        m_binario = m_programa + u"/talonex"_s;
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALONEX_BINARY), m_binario));
        ASSERT_TRUE(ShippedFiles::install(u"IMPRESION_CHEQUES.rpt"_s, m_programa));
        ASSERT_TRUE(ShippedFiles::installSkins(m_programa));

        m_db = openMainDatabase();
        // Room in the chequebook for every cheque of the account.
        sql(u"UPDATE TA_CHEQUERAS SET Numero_Hasta = Numero_Hasta + 1000 WHERE CuentaBancoDiferido = '"_s +
            Cuenta +
            u"' AND Numero_Hasta = (SELECT max(Numero_Hasta) FROM TA_CHEQUERAS WHERE "_s
            u"CuentaBancoDiferido = '"_s +
            Cuenta + u"')"_s);
        // Twice the account's unnumbered cheques: copies under voucher numbers of their own.
        const QString columnas =
            u"Periodo, Mes_Operativo, \"Numero Asiento\", Secuencia, TC, Sucursal, %1, Letra, "
            u"Cuenta, Tipo_Reg, IdBanco, Fecha, Vencimiento, Detalle, DebeHaber, Importe, "
            u"CuentaDestino, NroComprobanteBancario, Moneda, Cotizacion, Clearing, CCosto, "
            u"Usuario, FECHAHORA_GRABACION"_s;
        sql(u"INSERT INTO MV_ASIENTOS ("_s + columnas.arg(u"Numero"_s) + u") SELECT "_s +
            columnas.arg(u"'9' || substr(Numero, 2)"_s) + u" FROM MV_ASIENTOS WHERE Cuenta = '"_s + Cuenta +
            u"' AND NroComprobanteBancario = '*-'"_s);
        m_serie = value(u"SELECT Serie FROM TA_CHEQUERAS WHERE CuentaBancoDiferido = '"_s + Cuenta +
                        u"' ORDER BY Numero_Hasta DESC LIMIT 1"_s)
                      .toString();
        ASSERT_FALSE(m_serie.isEmpty());
        m_sinNumero = value(u"SELECT count(*) FROM MV_ASIENTOS WHERE Cuenta = '"_s + Cuenta +
                            u"' AND NroComprobanteBancario = '*-'"_s)
                          .toInt();
        ASSERT_GE(m_sinNumero, 100);
    }

    void TearDown() override
    {
        for (const auto& p : m_procesos) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        m_procesos.clear();
        m_db = QSqlDatabase();
        DemoDbFixture::TearDown();
    }

    void sql(const QString& text)
    {
        QSqlQuery q(m_db);
        QString error;
        ASSERT_TRUE(run(q, text, &error)) << error.toStdString();
    }

    QVariant value(const QString& text)
    {
        QSqlQuery q(m_db);
        QString error;
        EXPECT_TRUE(run(q, text, &error)) << error.toStdString();
        if (!q.next())
            return QVariant();
        return q.value(0);
    }

    QStringList column(const QString& text)
    {
        QStringList out;
        QSqlQuery q(m_db);
        QString error;
        EXPECT_TRUE(run(q, text, &error)) << error.toStdString();
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    /// A talonex process of its own workstation key (the operating-system user `puesto`) working
    /// `guion` unattended, printing to a PDF file of its own.
    /// `servidor` and `temporal` reach the same database by another spelling and keep temporary files
    /// elsewhere; `pdf` is where it prints.
    QProcess* lanza(const QString& puesto, const QString& guion, const QString& servidor = {},
                    const QString& temporal = {}, const QString& pdf = {})
    {
        auto proceso = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString temp = temporal.isEmpty() ? folder() + u"/temp"_s : temporal;
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"USER"_s, puesto);
        env.insert(u"TEMP"_s, temp);
        env.insert(u"TMP"_s, temp);
        env.insert(u"TMPDIR"_s, temp);
        env.insert(u"TALONEX_INI_DIR"_s, folder());
        proceso->setProcessEnvironment(env);
        proceso->setWorkingDirectory(folder());
        proceso->start(m_binario,
                       {u"--pdf"_s, pdf.isEmpty() ? folder() + u"/"_s + puesto + u".pdf"_s : pdf,
                        u"--corrida"_s, guion,
                        u"@Server="_s + (servidor.isEmpty() ? serverParameter() : servidor) +
                            u"; @DbName=TALONEX_DEMO; @Usuario="_s + DemoDb::AdminUser +
                            u"; @Password=demo; @UsuarioLogeado="_s + DemoDb::AdminUser + u"; @Caja=1;"_s});
        EXPECT_TRUE(proceso->waitForStarted(10000)) << proceso->errorString().toStdString();
        m_procesos.push_back(std::move(proceso));
        return m_procesos.back().get();
    }

    QString guion(int marcar, int corridas, const QString& extra = {}) const
    {
        return u"banco="_s + Cuenta + u"; serie="_s + m_serie + u"; desde=siguiente; marcar="_s +
               QString::number(marcar) + u"; corridas="_s + QString::number(corridas) + u";"_s + extra;
    }

    /// Waits for the process to end by itself; false when it did not within the bound, crashed, or
    /// exited otherwise than `codigo` (0: every run numbered and printed all it was asked to; 1: some
    /// run did not; -1: either).
    static bool termina(QProcess* proceso, int codigo = 0, int ms = 90000)
    {
        if (!proceso->waitForFinished(ms) || proceso->exitStatus() != QProcess::NormalExit)
            return false;
        return codigo < 0 ? proceso->exitCode() == 0 || proceso->exitCode() == 1
                          : proceso->exitCode() == codigo;
    }

    /// The text of a PDF the program printed (empty when there is none).
    static QString textoDelPdf(const QString& pdf)
    {
        QProcess texto;
        texto.start(u"pdftotext"_s, {pdf, u"-"_s});
        return texto.waitForFinished(30000) ? QString::fromUtf8(texto.readAllStandardOutput()) : QString();
    }

    /// The cheques of a workstation key on record as numbered and not yet printed.
    QSet<qint64> pendientesDe(const QString& puesto)
    {
        QSet<qint64> out;
        for (const QString& n :
             column(u"SELECT CAST(substr(CHEQUE, 3) AS INTEGER) FROM TALONEX_PENDIENTES WHERE "_s
                    u"CUENTA = '"_s +
                    Cuenta + u"' AND USUARIO LIKE '%|"_s + puesto + u"'"_s))
            out << n.toLongLong();
        return out;
    }

    /// The runs a process's output reports, in order.
    static std::vector<Corrida> corridas(const QString& salida)
    {
        static const QRegularExpression linea(
            u"corrida \\d+: (\\d+) marcados, (\\d+) generados, \\d+ impresos(?:, \\w-(\\d+) a \\w-(\\d+))?"_s);
        std::vector<Corrida> out;
        for (auto it = linea.globalMatch(salida); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toLongLong(),
                           m.captured(4).toLongLong()});
        }
        return out;
    }

    /// The numbers the cheque lines of the account hold in the trial's series.
    QList<qint64> numerosDeLaCuenta()
    {
        QList<qint64> out;
        for (const QString& n :
             column(u"SELECT CAST(substr(NroComprobanteBancario, 3) AS INTEGER) FROM "_s
                    u"MV_ASIENTOS WHERE Cuenta = '"_s +
                    Cuenta + u"' AND NroComprobanteBancario LIKE '"_s + m_serie + u"-%' ORDER BY 1"_s))
            out << n.toLongLong();
        return out;
    }

    /// The print-table numbers of a workstation key.
    QSet<qint64> impresionDe(const QString& puesto)
    {
        QSet<qint64> out;
        for (const QString& n : column(u"SELECT NUMERO FROM AUX_IMPRESION WHERE CUENTA = '"_s + Cuenta +
                                       u"' AND USUARIO LIKE '%|"_s + puesto + u"'"_s))
            out << n.toLongLong();
        return out;
    }

    /// The invariants that hold whatever happened to the runs.
    void invariantes()
    {
        // No number twice on the account, however it is written.
        EXPECT_EQ(
            value(
                u"SELECT count(*) FROM (SELECT upper(substr(NroComprobanteBancario, 1, 1)), "_s
                u"CAST(substr(NroComprobanteBancario, 3) AS INTEGER) FROM MV_ASIENTOS WHERE Cuenta = '"_s +
                Cuenta +
                u"' AND NroComprobanteBancario LIKE '_-%' AND NroComprobanteBancario <> '*-' GROUP BY 1, 2 HAVING "_s
                u"count(*) > 1) AS repetidos"_s)
                .toInt(),
            0);
        // No print row twice, and none without its number on a cheque line of the account.
        EXPECT_EQ(value(u"SELECT count(*) FROM (SELECT NUMERO FROM AUX_IMPRESION WHERE CUENTA = '"_s +
                        Cuenta + u"' GROUP BY SERIE, NUMERO HAVING count(*) > 1) AS repetidas"_s)
                      .toInt(),
                  0);
        EXPECT_EQ(value(u"SELECT count(*) FROM AUX_IMPRESION P WHERE CUENTA = '"_s + Cuenta +
                        u"' AND NOT EXISTS (SELECT 1 FROM MV_ASIENTOS A WHERE A.Cuenta = P.CUENTA AND "_s
                        u"A.NroComprobanteBancario = P.SERIE || '-' || P.NUMERO)"_s)
                      .toInt(),
                  0);
        // Cheques numbered plus cheques still without number: no cheque lost or counted twice.
        const int numerados = static_cast<int>(numerosDeLaCuenta().size()) - m_numeradosAntes;
        EXPECT_EQ(value(u"SELECT count(*) FROM MV_ASIENTOS WHERE Cuenta = '"_s + Cuenta +
                        u"' AND NroComprobanteBancario = '*-'"_s)
                      .toInt(),
                  m_sinNumero - numerados);
    }

    QString m_programa;
    QString m_binario;
    QString m_serie;
    int m_sinNumero = 0;
    int m_numeradosAntes = 0;
    QSqlDatabase m_db;
    std::vector<std::unique_ptr<QProcess>> m_procesos;
};

// K workstations of distinct keys at once; in some trials the last is killed at a random moment
// once it has numbered.
struct Workstations
{
    int count;
    bool killOne;
};

void PrintTo(const Workstations& w, std::ostream* out)
{
    *out << w.count << (w.killOne ? " (one killed)" : "");
}

class RunTrialsOfWorkstations : public RunTrials, public ::testing::WithParamInterface<Workstations>
{
};

TEST_P(RunTrialsOfWorkstations, NumberingFromOneChequebookAtOnceNeverGiveANumberTwice)
{
    m_numeradosAntes = static_cast<int>(numerosDeLaCuenta().size());
    const QList<qint64> previos = numerosDeLaCuenta();
    const QSet<qint64> antes(previos.begin(), previos.end());
    QStringList puestos;
    for (int k = 1; k <= GetParam().count; ++k)
        puestos << u"PUESTO"_s + QString::number(k);
    const qsizetype matado = GetParam().killOne ? puestos.size() - 1 : -1;
    std::vector<QProcess*> procesos;
    for (qsizetype i = 0; i < puestos.size(); ++i)
        procesos.push_back(lanza(puestos[i], i == matado ? guion(3, 10) : guion(2, 5)));
    if (matado >= 0) {
        QElapsedTimer reloj;
        reloj.start();
        while (impresionDe(puestos[matado]).isEmpty() && procesos[matado]->state() == QProcess::Running &&
               reloj.elapsed() < 60000)
            QThread::msleep(10);
        QThread::msleep(QRandomGenerator::securelySeeded().bounded(300));
        procesos[matado]->kill();
        ASSERT_TRUE(procesos[matado]->waitForFinished(10000));
    }

    QSet<qint64> informados;
    int generados = 0;
    int corridasHechas = 0;
    int detenidas = 0;
    for (qsizetype i = 0; i < puestos.size(); ++i) {
        SCOPED_TRACE(puestos[i].toStdString());
        if (i != matado) {
            // A run stopped by a number another workstation took meanwhile did not number all it
            // was asked to: that process says so with its exit code.
            ASSERT_TRUE(termina(procesos[i], -1));
        }
        const QString salida = QString::fromUtf8(procesos[i]->readAllStandardOutput());
        if (i != matado && procesos[i]->exitCode() == 0) {
            EXPECT_FALSE(salida.contains(u"termino con un error"_s)) << salida.toStdString();
        }
        const std::vector<Corrida> runs = corridas(salida);
        for (const Corrida& r : runs) {
            generados += r.generados;
            ++corridasHechas;
            // Stopped at a cheque or number another workstation took meanwhile.
            detenidas += r.generados < r.marcados ? 1 : 0;
            // A run's numbers follow one another.
            if (r.generados > 0) {
                EXPECT_EQ(r.ultimo - r.primero + 1, r.generados);
            }
            for (qint64 n = r.primero; r.generados > 0 && n <= r.ultimo; ++n)
                informados << n;
        }
        if (i == matado)
            continue;
        // Every process worked its runs; a run may also be refused at the check before numbering,
        // when another workstation gave numbers above its start meanwhile: nothing of it is written.
        ASSERT_TRUE(salida.contains(u"corrida 1: "_s))
            << salida.toStdString() << QString::fromUtf8(procesos[i]->readAllStandardError()).toStdString();
        if (runs.empty()) {
            EXPECT_TRUE(impresionDe(puestos[i]).isEmpty());
            continue;
        }
        // The print rows of the workstation are its last run's numbers, each once.
        const Corrida& ultima = runs.back();
        QSet<qint64> esperadas;
        for (qint64 n = ultima.primero; ultima.generados > 0 && n <= ultima.ultimo; ++n)
            esperadas << n;
        EXPECT_EQ(impresionDe(puestos[i]), esperadas);
    }
    invariantes();
    // What the runs said they numbered is what the account holds, and each number once: no cheque
    // was numbered twice (a second numbering would count twice here and once on the lines). The
    // killed workstation's cut run numbered what no run reported: each of those has its print row.
    QSet<qint64> nuevos;
    for (qint64 n : numerosDeLaCuenta())
        if (!antes.contains(n))
            nuevos << n;
    EXPECT_EQ(generados, informados.size());
    EXPECT_TRUE(nuevos.contains(informados));
    const QSet<qint64> cortados = QSet<qint64>(nuevos).subtract(informados);
    if (matado < 0) {
        EXPECT_TRUE(cortados.isEmpty());
    } else {
        EXPECT_TRUE(impresionDe(puestos[matado]).contains(cortados));
    }
    EXPECT_GT(generados, 0);
    std::cout << puestos.size() << " workstations" << (matado >= 0 ? " (one killed)" : "") << ", "
              << corridasHechas << " runs, " << generados + cortados.size() << " cheques numbered, "
              << detenidas << " runs stopped by a number taken meanwhile\n";
}

INSTANTIATE_TEST_SUITE_P(Several, RunTrialsOfWorkstations,
                         ::testing::Values(Workstations{2, false}, Workstations{4, false},
                                           Workstations{8, false}, Workstations{4, true},
                                           Workstations{8, true}),
                         [](const ::testing::TestParamInfo<Workstations>& info) {
                             return std::to_string(info.param.count) + "Workstations" +
                                    (info.param.killOne ? "OneKilled" : "");
                         });

TEST_F(RunTrials, AGeneratingProcessKilledAtARandomMomentLeavesTheNumberingWholeAndTheNextRunGoesOn)
{
    m_numeradosAntes = static_cast<int>(numerosDeLaCuenta().size());
    QRandomGenerator random = QRandomGenerator::securelySeeded();
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        const qsizetype antes = numerosDeLaCuenta().size();
        // What an earlier trial's killed run left unprinted is printed first.
        QProcess* proceso = lanza(u"MATADO"_s, guion(3, 10, u" pendientes=imprimir"_s));
        // Once it has numbered, at a random moment of its work.
        QElapsedTimer reloj;
        reloj.start();
        while (numerosDeLaCuenta().size() == antes && proceso->state() == QProcess::Running &&
               reloj.elapsed() < 60000)
            QThread::msleep(20);
        if (numerosDeLaCuenta().size() == antes) {
            // Without an event loop the process's end and output are only seen by waiting for them.
            proceso->waitForFinished(2000);
            FAIL() << "the process numbered nothing: " << proceso->readAllStandardOutput().toStdString()
                   << proceso->readAllStandardError().toStdString();
        }
        QThread::msleep(random.bounded(300));
        proceso->kill();
        ASSERT_TRUE(proceso->waitForFinished(10000));

        const QString salida = QString::fromUtf8(proceso->readAllStandardOutput());
        std::cout << "trial " << trial << ": killed after " << corridas(salida).size() << " finished runs, "
                  << numerosDeLaCuenta().size() - antes << " cheques numbered\n";
        invariantes();
        if (!onPostgres()) {
            EXPECT_EQ(value(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        }
        // The run that was cut: the numbers no finished run reported all have their print row.
        QSet<qint64> informados;
        for (const Corrida& r : corridas(salida))
            for (qint64 n = r.primero; r.generados > 0 && n <= r.ultimo; ++n)
                informados << n;
        const QList<qint64> todos = numerosDeLaCuenta();
        const QSet<qint64> impresos = impresionDe(u"MATADO"_s);
        // ... and stays on record as not yet printed, unless the run's document was finished with it
        // before the kill.
        const QSet<qint64> pendientes = pendientesDe(u"MATADO"_s);
        const QString documento = textoDelPdf(folder() + u"/MATADO.pdf"_s);
        for (qsizetype i = antes; i < todos.size(); ++i) {
            if (!informados.contains(todos[i])) {
                EXPECT_TRUE(impresos.contains(todos[i])) << todos[i];
                EXPECT_TRUE(pendientes.contains(todos[i]) ||
                            documento.contains(u"%1"_s.arg(todos[i], 8, 10, QChar(u'0'))))
                    << todos[i];
            }
        }
    }

    // A new run under the same key never clears what the killed run left unprinted in silence: it
    // names the numbers and stops, with nothing numbered and the print rows as they were.
    const qint64 ultimo = numerosDeLaCuenta().last();
    const QSet<qint64> sinPapel = pendientesDe(u"MATADO"_s);
    if (!sinPapel.isEmpty()) {
        const QSet<qint64> filas = impresionDe(u"MATADO"_s);
        QProcess* detenido = lanza(u"MATADO"_s, guion(1, 1));
        ASSERT_TRUE(termina(detenido, 1));
        const QString dijo = QString::fromUtf8(detenido->readAllStandardOutput());
        EXPECT_TRUE(dijo.contains(u"quedan pendientes de impresion "_s + m_serie + u'-'))
            << dijo.toStdString();
        EXPECT_EQ(numerosDeLaCuenta().last(), ultimo);
        EXPECT_EQ(impresionDe(u"MATADO"_s), filas);
        EXPECT_EQ(pendientesDe(u"MATADO"_s), sinPapel);
    }

    // Told to print them first, the next run does, and is not refused by the killed run's lock: it
    // continues at the next number.
    QProcess* nuevo = lanza(u"MATADO"_s, guion(1, 1, u" pendientes=imprimir"_s));
    ASSERT_TRUE(termina(nuevo));
    EXPECT_TRUE(pendientesDe(u"MATADO"_s).isEmpty());
    const QString avisos = QString::fromUtf8(nuevo->readAllStandardError());
    const std::vector<Corrida> runs = corridas(QString::fromUtf8(nuevo->readAllStandardOutput()));
    ASSERT_EQ(runs.size(), 1u) << avisos.toStdString();
    EXPECT_EQ(runs[0].generados, 1) << avisos.toStdString();
    EXPECT_EQ(runs[0].primero, ultimo + 1);
    EXPECT_EQ(numerosDeLaCuenta().last(), ultimo + 1);
    EXPECT_EQ(impresionDe(u"MATADO"_s), QSet<qint64>{ultimo + 1});
    invariantes();
}

TEST_F(RunTrials, ASecondProcessUnderTheSameWorkstationKeyIsRefusedUntilTheFirstIsGone)
{
    m_numeradosAntes = static_cast<int>(numerosDeLaCuenta().size());
    // The first shows its cheques on the screen preview and stays there, with its run open.
    QProcess* primero = lanza(u"MISMO"_s, guion(2, 1, u" pantalla=SI"_s));
    QElapsedTimer reloj;
    reloj.start();
    while (impresionDe(u"MISMO"_s).size() < 2 && primero->state() == QProcess::Running &&
           reloj.elapsed() < 60000)
        QThread::msleep(20);
    const QSet<qint64> suyas = impresionDe(u"MISMO"_s);
    ASSERT_EQ(suyas.size(), 2);

    // The second reaches the same database by another spelling of its folder (a symbolic link, a
    // trailing slash) and keeps its temporary files elsewhere: on a server, the same server.
    QString otraRuta;
    if (testEngine() == TestEngine::Sqlite) {
        ASSERT_TRUE(QFile::link(folder(), folder() + u"/enlace"_s));
        otraRuta = u"file://"_s + folder() + u"/enlace/"_s;
    }
    ASSERT_TRUE(QDir().mkpath(folder() + u"/otro-temp"_s));
    QProcess* segundo = lanza(u"MISMO"_s, guion(2, 1), otraRuta, folder() + u"/otro-temp"_s);
    ASSERT_TRUE(termina(segundo, 1));
    EXPECT_TRUE(QString::fromUtf8(segundo->readAllStandardOutput()).contains(u"termino con un error"_s));
    const QString avisos = QString::fromUtf8(segundo->readAllStandardError());
    EXPECT_TRUE(avisos.contains(u"Ya se estan generando cheques en este puesto con la clave "_s))
        << avisos.toStdString();
    EXPECT_TRUE(avisos.contains(u"|MISMO"_s)) << avisos.toStdString();
    EXPECT_EQ(impresionDe(u"MISMO"_s), suyas);
    EXPECT_EQ(numerosDeLaCuenta().size(), m_numeradosAntes + 2);
    // Another key is not held up.
    QProcess* otro = lanza(u"OTRO"_s, guion(1, 1));
    ASSERT_TRUE(termina(otro));
    EXPECT_EQ(impresionDe(u"OTRO"_s).size(), 1);

    // The first dies with its run open: its lock is stale, and the key works again.
    primero->kill();
    ASSERT_TRUE(primero->waitForFinished(10000));
    // Its two cheques never left the preview: the next run prints them first.
    EXPECT_EQ(pendientesDe(u"MISMO"_s), suyas);
    QProcess* tercero = lanza(u"MISMO"_s, guion(2, 1, u" pendientes=imprimir"_s));
    ASSERT_TRUE(termina(tercero));
    EXPECT_TRUE(pendientesDe(u"MISMO"_s).isEmpty());
    const std::vector<Corrida> runs = corridas(QString::fromUtf8(tercero->readAllStandardOutput()));
    ASSERT_EQ(runs.size(), 1u) << QString::fromUtf8(tercero->readAllStandardError()).toStdString();
    EXPECT_EQ(runs[0].generados, 2);
    EXPECT_EQ(impresionDe(u"MISMO"_s).size(), 2);
    EXPECT_FALSE(impresionDe(u"MISMO"_s).intersects(suyas));
    invariantes();
}

TEST_F(RunTrials, APdfThatDoesNotFitOnTheDiskIsReportedAndItsChequesStayPending)
{
    if (testEngine() != TestEngine::Sqlite)
        GTEST_SKIP() << "the disk is the program's, whatever the database";
    m_numeradosAntes = static_cast<int>(numerosDeLaCuenta().size());
    // A disk of 16 KiB: no PDF of two cheques fits.
    const QString lleno = folder() + u"/lleno"_s;
    ASSERT_TRUE(QDir().mkpath(lleno));
    QProcess mount;
    mount.start(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=16k"_s, u"tmpfs"_s, lleno});
    if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
        GTEST_SKIP() << "a small disk cannot be mounted here: " << mount.readAllStandardError().toStdString();
    const auto desmonta = qScopeGuard([&] { QProcess::execute(u"umount"_s, {lleno}); });

    QProcess* proceso = lanza(u"LLENO"_s, guion(2, 1), {}, {}, lleno + u"/cheques.pdf"_s);
    ASSERT_TRUE(termina(proceso, 1));
    const QString salida = QString::fromUtf8(proceso->readAllStandardOutput());
    const QString avisos = QString::fromUtf8(proceso->readAllStandardError());
    const std::vector<Corrida> runs = corridas(salida);
    ASSERT_EQ(runs.size(), 1u) << salida.toStdString() << avisos.toStdString();
    EXPECT_EQ(runs[0].generados, 2);
    EXPECT_TRUE(salida.contains(u", 0 impresos"_s)) << salida.toStdString();
    EXPECT_TRUE(salida.contains(u"no impresos "_s + m_serie + u'-')) << salida.toStdString();
    EXPECT_TRUE(avisos.contains(u"No space left on device"_s) || avisos.contains(u"espacio"_s))
        << avisos.toStdString();
    // No half document that looks printed.
    EXPECT_FALSE(QFile::exists(lleno + u"/cheques.pdf"_s));
    EXPECT_EQ(pendientesDe(u"LLENO"_s).size(), 2);
    invariantes();
}

} // namespace
