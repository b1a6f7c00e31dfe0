// The cheque window's heavy work side by side on SQLite and on a local PostgreSQL server (a
// throwaway cluster that syncs its commits, as a production server does, unless
// TALONEX_BENCH_PG_FSYNC=off), at benchmark scale:
// 10,000 unnumbered cheques on one account and 1,000,000 accounting lines. Generating 1,000 cheques
// (one transaction per cheque; "idas_por_cheque" counts the texts sent to the server per
// cheque, each a round trip), loading the 10,000 into the list and one tick change with its series check. The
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

#include <cstdio>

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

// Everything heavy is prepared by the first benchmark that runs, so that listing the benchmarks
// builds no demo and starts no server.

/// The SQLite demo, built on first use; its folder is the program folder of every window.
BenchDemo& sqliteDemo()
{
    static BenchDemo demo = [] {
        std::fprintf(stderr, "building the SQLite demo ...\n");
        return BenchDemo(benchScale());
    }();
    static const bool programFolder = [] {
        ShippedFiles::installSkins(demo.programFolder());
        ProgramInfo::setProgramFolder(demo.programFolder());
        return true;
    }();
    (void)programFolder;
    return demo;
}

// The cluster main() owns; started with its demo by the first PostgreSQL benchmark.
PostgresServer* g_cluster = nullptr;

/// The started server with its demo, or null (with a warning, once) when either failed.
PostgresServer* postgresServer()
{
    static PostgresServer* const ready = []() -> PostgresServer* {
        std::fprintf(stderr, "starting the PostgreSQL server and building its demo ...\n");
        QString why;
        PostgresTarget target;
        if (g_cluster && g_cluster->start(&why)) {
            target.server = g_cluster->serverUrl();
            if (createPostgresDemo(target, benchScale(), &why))
                return g_cluster;
        }
        qWarning("PostgreSQL benchmarks skipped: %s", qUtf8Printable(why));
        return nullptr;
    }();
    return ready;
}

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
    PostgresServer* server = postgresServer();
    const QString url = engine == PostgresOdbc ? server->odbcServer() : server->serverUrl();
    return u"@Server="_s + url + u"; @DbName="_s + DemoDb::MainDatabaseName + u"; @Usuario="_s +
           DemoDb::AdminUser + u"; @Password="_s + DemoDb::DefaultPassword + u"; @UsuarioLogeado="_s +
           DemoDb::AdminUser + u"; @Caja=1;"_s;
}

bool engineReady(benchmark::State& state)
{
    // The program folder comes with the SQLite demo, for either engine.
    if (!sqliteDemo().ok) {
        state.SkipWithError(qPrintable(u"demo database: "_s + sqliteDemo().error));
        return false;
    }
    if (state.range(0) != Sqlite && !postgresServer()) {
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
    qint64 texts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChequeWindowBench::unnumberSeries(cnn, ChequeWindowBench::Series);
        const qint64 before = cnn.engine()->textsSent();
        state.ResumeTiming();
        const int generados = ChequeWindowBench::generate(filas, pedido);
        state.PauseTiming();
        texts += cnn.engine()->textsSent() - before;
        state.ResumeTiming();
        if (generados != 1'000)
            state.SkipWithError("not every cheque was generated");
    }
    state.counters["idas_por_cheque"] = double(texts) / double(state.iterations() * 1'000);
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
    PostgresServer server;
    // TALONEX_BENCH_PG_FSYNC=off measures the server without its syncs to disk, to tell them apart.
    server.setDurable(qgetenv("TALONEX_BENCH_PG_FSYNC") != "off");
    g_cluster = &server;
    const int code = runBenchmarks(argc, argv);
    gDisplay().CartelCerrar();
    DataGlobals::reset();
    g_cluster = nullptr;
    return code;
}
