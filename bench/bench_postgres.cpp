// The cheque window's heavy work side by side on SQLite and on a local PostgreSQL server (a
// throwaway cluster that syncs its commits, as a production server does, unless
// TALONEX_BENCH_PG_FSYNC=off), at benchmark scale:
// 10,000 unnumbered cheques on one account and 1,000,000 accounting lines. Generating 1,000 cheques
// (one transaction per cheque; "idas_por_cheque" counts the statements sent to the server per
// cheque), loading the 10,000 into the list and one tick change with its series check. The
// PostgreSQL runs are made twice: through the native engine and through the ODBC engine on the
// psqlODBC driver, against the same server.
#include "BenchSupport.h"
#include "ChequeWindowBench.h"
#include "banner/Dll_Display.h"
#include "banner/Lbf_CtrlDisplay.h"
#include "cheques/FrmTalonex.h"
#include "data/AdoConnection.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "data/SqlEngine.h"
#include "demo/PostgresDemo.h"
#include "support/PostgresServer.h"
#include "support/ShippedFiles.h"
#include "zimbrel2/ProgramInfo.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using ChequeWindowBench::fillBenchAccount;

namespace {

DemoScale benchScale()
{
    DemoScale scale;
    scale.extraUnnumberedCheques = 10'000 - DemoDb::BenchUnnumberedCheques;
    scale.accountingLines = 1'000'000;
    return scale;
}

BenchDemo& sqliteDemo()
{
    static BenchDemo demo(benchScale());
    return demo;
}

PostgresServer* g_server = nullptr;

// The engines measured, by the benchmark argument.
enum Engine
{
    Sqlite = 0,
    Postgres = 1,
    PostgresOdbc = 2,
};

// The start-up parameters of an engine.
QString parameters(int engine)
{
    if (engine == Sqlite)
        return sqliteDemo().parameters();
    const QString server = engine == PostgresOdbc ? g_server->odbcServer() : g_server->serverUrl();
    return u"@Server="_s + server + u"; @DbName="_s + DemoDb::MainDatabaseName + u"; @Usuario="_s +
           DemoDb::AdminUser + u"; @Password="_s + DemoDb::DefaultPassword + u"; @UsuarioLogeado="_s +
           DemoDb::AdminUser + u"; @Caja=1;"_s;
}

bool engineReady(benchmark::State& state)
{
    if (state.range(0) != Sqlite && !g_server) {
        state.SkipWithError("no PostgreSQL server");
        return false;
    }
    static const char* const labels[] = {"SQLite", "PostgreSQL", "PostgreSQL ODBC"};
    state.SetLabel(labels[state.range(0)]);
    return true;
}

std::unique_ptr<FrmTalonex> startWindow(int engine)
{
    return ChequeWindowBench::startWindow(parameters(engine));
}

void BM_CargaDiezMilCheques(benchmark::State& state)
{
    if (!engineReady(state))
        return;
    auto window = startWindow(static_cast<int>(state.range(0)));
    fillBenchAccount(*window);
    ChequeWindowBench::loadRepeatedly(state, *window, 10'000);
}
BENCHMARK(BM_CargaDiezMilCheques)
    ->Arg(Sqlite)
    ->Arg(Postgres)
    ->Arg(PostgresOdbc)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_CambioDeMarcaConUnMillonDeLineas(benchmark::State& state)
{
    if (!engineReady(state))
        return;
    auto window = startWindow(static_cast<int>(state.range(0)));
    fillBenchAccount(*window);
    ChequeWindowBench::tickRepeatedly(state, *window);
}
BENCHMARK(BM_CambioDeMarcaConUnMillonDeLineas)
    ->Arg(Sqlite)
    ->Arg(Postgres)
    ->Arg(PostgresOdbc)
    ->Unit(benchmark::kMillisecond);

void BM_GeneraMilCheques(benchmark::State& state)
{
    if (!engineReady(state))
        return;
    auto window = startWindow(static_cast<int>(state.range(0)));
    fillBenchAccount(*window);
    window->CmdCargar_Click();
    if (window->Lvw()->topLevelItemCount() < 1'000) {
        state.SkipWithError("fewer than 1,000 cheques loaded");
        return;
    }
    const std::vector<ChequeFila> filas = ChequeWindowBench::tickedRows(*window, 1'000);
    const PedidoGeneracion pedido = ChequeWindowBench::benchRequest();
    AdoConnection& cnn = DataGlobals::gDB().gCnn();
    qint64 statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChequeWindowBench::unnumberSeries(cnn, ChequeWindowBench::Series);
        const SqlEngine* engine = cnn.engine();
        cnn.setTracer([&statements, engine](const QString& statement) {
            statements += engine->translate(statement).size();
        });
        state.ResumeTiming();
        const int generados = ChequeWindowBench::generate(filas, pedido);
        state.PauseTiming();
        cnn.setTracer({});
        state.ResumeTiming();
        if (generados != 1'000)
            state.SkipWithError("not every cheque was generated");
    }
    state.counters["idas_por_cheque"] = double(statements) / double(state.iterations() * 1'000);
    state.SetItemsProcessed(state.iterations() * 1'000);
}
BENCHMARK(BM_GeneraMilCheques)
    ->Arg(Sqlite)
    ->Arg(Postgres)
    ->Arg(PostgresOdbc)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformByDefault();
    QApplication app(argc, argv);
    ShippedFiles::installSkins(sqliteDemo().programFolder());
    ProgramInfo::setProgramFolder(sqliteDemo().programFolder());
    PostgresServer server;
    // TALONEX_BENCH_PG_FSYNC=off measures the server without its syncs to disk, to tell them apart.
    server.setDurable(qgetenv("TALONEX_BENCH_PG_FSYNC") != "off");
    QString why;
    if (server.start(&why)) {
        PostgresTarget target;
        target.server = server.serverUrl();
        if (createPostgresDemo(target, benchScale(), &why))
            g_server = &server;
    }
    if (!g_server)
        qWarning("PostgreSQL benchmarks skipped: %s", qUtf8Printable(why));
    const int code = runBenchmarks(argc, argv, &sqliteDemo());
    gDisplay().CartelCerrar();
    DataGlobals::reset();
    return code;
}
