// The data layer against bare Qt SQL on the same SQLite demo database: a 10,000-row read with every
// field, a one-row lookup, and the program's start-up.
#include "BenchSupport.h"
#include "app/AppState.h"
#include "app/Inicio.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "data/SqliteFunctions.h"
#include "data/TsqlToPostgres.h"
#include "data/TsqlToSqlite.h"
#include "demo/DemoDatabase.h"
#include "zimbrel2/ProgramInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// SQLite dialect, for the bare path.
const QString TenThousandRows = u"SELECT * FROM MV_ASIENTOS ORDER BY Numero LIMIT 10000"_s;
// The same 10,000 rows written in T-SQL (TOP, with(nolock)), which the layer has to rewrite before
// SQLite runs it.
const QString TenThousandRowsTsql = u"SELECT TOP 10000 * FROM MV_ASIENTOS with(nolock) ORDER BY Numero"_s;

BenchDemo& fixture()
{
    // 20,000 lines, so the 10,000-row reads always come back full.
    static BenchDemo demo([] {
        DemoScale scale;
        scale.accountingLines = 20'000;
        return scale;
    }());
    return demo;
}

// The bare path: a forward-only QSqlQuery reading every field of every row.
void BM_Read10000Rows_QSqlQuery(benchmark::State& state)
{
    BenchDemo& f = fixture();
    {
        // A named connection stays apart from the layer's own; the inner block destroys the handle
        // and the queries before removeDatabase drops it.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bare"_s);
        db.setDatabaseName(f.mainFile());
        db.open();
        // The program's SQLite functions are registered so the bare connection runs on the same
        // terms as the layer's.
        SqliteFunctions::registerOn(db);
        for (auto _ : state) {
            QSqlQuery query(db);
            // Forward-only, so rows are not cached for moving backwards.
            query.setForwardOnly(true);
            query.exec(TenThousandRows);
            const int columns = query.record().count();
            qint64 cells = 0;
            while (query.next()) {
                for (int i = 0; i < columns; ++i) {
                    QVariant v = query.value(i);
                    benchmark::DoNotOptimize(v);
                    ++cells;
                }
            }
            benchmark::DoNotOptimize(cells);
        }
    }
    QSqlDatabase::removeDatabase(u"bare"_s);
    // Items are counted as 10,000 rows per iteration.
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_Read10000Rows_QSqlQuery)->Unit(benchmark::kMillisecond);

DB_Dll& openLayer()
{
    BenchDemo& f = fixture();
    DB_Dll& db = DataGlobals::gDB();
    // The layer is opened on the first call only; later benchmarks reuse the open global
    // connection.
    if (!db.gOpenFlag) {
        db.gServidor = f.folder.path();
        db.gDBName = DemoDb::MainDatabaseName;
        db.gUsuario = DemoDb::AdminUser;
        db.OpenServerADODB(false, 3, QString(), true, false);
    }
    return db;
}

// The layer: AbrirRecordset with the program's T-SQL (rewriting and translation included), then
// every field of every row through the recordset.
void BM_Read10000Rows_AbrirRecordset(benchmark::State& state)
{
    // A single recordset serves every iteration and is closed at the end of each.
    DB_Dll& db = openLayer();
    AdoRecordset rs;
    for (auto _ : state) {
        // A fresh copy each iteration, so whatever AbrirRecordset does to its argument never
        // carries over into the next run.
        QString sql = TenThousandRowsTsql;
        db.AbrirRecordset(sql, rs);
        const int columns = rs.fieldCount();
        qint64 cells = 0;
        while (!rs.eof()) {
            for (int i = 0; i < columns; ++i) {
                QVariant v = rs.value(i);
                benchmark::DoNotOptimize(v);
                ++cells;
            }
            rs.moveNext();
        }
        db.CierraRecordset(&rs);
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_Read10000Rows_AbrirRecordset)->Unit(benchmark::kMillisecond);

void BM_OneRowLookup_QSqlQuery(benchmark::State& state)
{
    BenchDemo& f = fixture();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bare-lookup"_s);
        db.setDatabaseName(f.mainFile());
        db.open();
        SqliteFunctions::registerOn(db);
        for (auto _ : state) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            // Trimming on both sides and the NOCASE_RTRIM collation give a trimmed,
            // case-insensitive match on the name; that collation comes from the functions
            // registered above.
            query.exec(
                u"SELECT * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='TESSARO' COLLATE NOCASE_RTRIM "
                u"LIMIT 1"_s);
            // When no row matches, the value is an empty QVariant and the iteration still counts.
            QVariant v = query.next() ? query.value(u"Administrador"_s) : QVariant();
            benchmark::DoNotOptimize(v);
        }
    }
    QSqlDatabase::removeDatabase(u"bare-lookup"_s);
}
BENCHMARK(BM_OneRowLookup_QSqlQuery)->Unit(benchmark::kMicrosecond);

void BM_OneRowLookup_DatosTabla(benchmark::State& state)
{
    DB_Dll& db = openLayer();
    for (auto _ : state) {
        QString v = db.DatosTabla(u"ta_usuarios"_s, u"TESSARO"_s, u"Administrador"_s, u"nombre"_s, 8,
                                  QString(), true, false);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_OneRowLookup_DatosTabla)->Unit(benchmark::kMicrosecond);

// Start-up as the program runs it, masks present: both connections, configuration, access record.
void BM_IniciarAplicacion(benchmark::State& state)
{
    BenchDemo& f = fixture();
    // Start-up finds its program folder here, and it must be set before the first
    // IniciarAplicacion.
    ProgramInfo::setProgramFolder(f.programFolder());
    const QString parameters = f.parameters();
    for (auto _ : state) {
        // The app state is reset off the clock, so every iteration times a complete start-up.
        state.PauseTiming();
        resetAppState();
        state.ResumeTiming();
        QString connection;
        const ResultadoInicio outcome = IniciarAplicacion(false, parameters, connection, 3);
        // Anything short of a complete start-up stops the loop; the remaining iterations would
        // only repeat the failure.
        if (outcome != ResultadoInicio::Completo) {
            state.SkipWithError("start-up did not complete");
            break;
        }
    }
    // The app state is dropped afterwards, so later benchmarks do not start on this one's state.
    resetAppState();
}
BENCHMARK(BM_IniciarAplicacion)->Unit(benchmark::kMillisecond);

// A long chain of OR terms, as a statement built from a long list of ticked cheques could be: the
// translation must grow linearly with the terms (the reported complexity says so).
void BM_TranslateOrChain(benchmark::State& state)
{
    // The first term comes before the loop and the loop adds terms 2 to N, so the argument N gives
    // exactly N terms: 1,000 for 1,000.
    QString tsql = u"SELECT * FROM MV_ASIENTOS with(nolock) WHERE NroComprobanteBancario = 'B-1'"_s;
    for (int64_t i = 2; i <= state.range(0); ++i)
        tsql += u" OR NroComprobanteBancario = 'B-"_s + QString::number(i) + u"'"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(TsqlToSqlite::translate(tsql));
    // N is the number of terms; Complexity() fits the timings against it.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TranslateOrChain)
    ->RangeMultiplier(4)
    ->Range(1000, 64000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The statements of one cheque's transaction as each engine's translation gives them: the cost the
// client pays per cheque before the server sees anything.
const QStringList& chequeStatements()
{
    // The three statements a single cheque sends: numbering the accounting line (guarded against a
    // number already used), the print row and the pending record.
    static const QStringList statements = {
        u"UPDATE MV_ASIENTOS SET NroComprobanteBancario='Z-1' WHERE tc='OP' and sucursal= '0001' and "
        u"numero= '00000259' and letra= 'X' and cuenta= '1.1.02.05' and secuencia= '2' and mes_operativo= "
        u"'10' and [numero asiento]='259' and periodo='2024' and tipo_reg='C' and idbanco= '285' and "
        u"NroComprobanteBancario='*-' and not exists (select 1 from MV_ASIENTOS with (updlock, holdlock) "
        u"where cuenta= '1.1.02.05' and NroComprobanteBancario='Z-1') and not exists (select 1 from "
        u"MV_ASIENTOS with (updlock, holdlock) where cuenta= '1.1.02.05' and NroComprobanteBancario>='Z-0' "
        u"and NroComprobanteBancario<'Z-1' and CAST(substring(NroComprobanteBancario,3,100) AS INT)=1)"_s,
        u"INSERT INTO AUX_IMPRESION (USUARIO,CUENTA,FECHA,VENCIMIENTO,NOMBRE,IMPORTE,IMPORTEENLETRA,SERIE,"
        u"NUMERO) VALUES('VM|ROOT','1.1.02.05','01/10/2024','01/10/2024','Comercial Añatuya S.A.',326686.54,"
        u"'trescientos veintiseis mil seiscientos ochenta y seis  con 54/100','Z',1)"_s,
        u"INSERT INTO TALONEX_PENDIENTES (USUARIO,CUENTA,CHEQUE,FECHA) VALUES('VM|ROOT','1.1.02.05','Z-1',"
        u"'2026-12-13 16:39:00')"_s,
    };
    return statements;
}

void BM_TraduceUnCheque(benchmark::State& state)
{
    // The time is taken once, so every PostgreSQL translation gets the same value and the clock
    // read is not timed.
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        for (const QString& statement : chequeStatements()) {
            // Argument 0 selects the SQLite translator and 1 the PostgreSQL one; the label names
            // the result.
            if (state.range(0) == 0)
                benchmark::DoNotOptimize(TsqlToSqlite::translate(statement));
            else
                benchmark::DoNotOptimize(TsqlToPostgres::translate(statement, now));
        }
    }
    state.SetLabel(state.range(0) == 0 ? "SQLite" : "PostgreSQL");
}
BENCHMARK(BM_TraduceUnCheque)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt loads its SQL drivers as plugins, which needs an application object.
    QCoreApplication app(argc, argv);
    // A demo that failed to build ends the program with code 1 before any benchmark runs.
    const int code = runBenchmarks(argc, argv, &fixture());
    // The layer's global connection is dropped while the application object still exists.
    DataGlobals::reset();
    return code;
}
