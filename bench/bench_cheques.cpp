// The cheque window at benchmark scale (10,000 unnumbered cheques on one account, 1,000,000
// accounting lines): start-up to the idle window, loading the list, one tick change with its series
// check, and generating 1,000 cheques, with the share of it the engine's commits take.
#include "BenchSupport.h"
#include "ChequeWindowBench.h"
#include "app/AppState.h"
#include "banner/Dll_Display.h"
#include "banner/Lbf_CtrlDisplay.h"
#include "cheques/FrmTalonex.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "demo/DemoDatabase.h"
#include "support/ShippedFiles.h"
#include "zimbrel2/ProgramInfo.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using ChequeWindowBench::fillBenchAccount;

namespace {

// The static is built on its first call and kept for the whole process; main calls it before the
// benchmarks run, so the build is never timed.
BenchDemo& fixture()
{
    static BenchDemo demo([] {
        DemoScale scale;
        // The demo already puts a fixed number of unnumbered cheques on the account, so the extras
        // bring the total to exactly 10,000.
        scale.extraUnnumberedCheques = 10'000 - DemoDb::BenchUnnumberedCheques;
        scale.accountingLines = 1'000'000;
        return scale;
    }());
    return demo;
}

std::unique_ptr<FrmTalonex> startWindow()
{
    return ChequeWindowBench::startWindow(fixture().parameters());
}

void BM_InicioHastaVentanaInactiva(benchmark::State& state)
{
    for (auto _ : state) {
        // Dropping the previous program's state is not timed; only the load, the show and the
        // first event pass are.
        state.PauseTiming();
        ChequeWindowBench::resetProgram();
        state.ResumeTiming();
        auto window = ChequeWindowBench::loadWindow(fixture().parameters());
        window->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
        // Destroying the window is not timed either.
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InicioHastaVentanaInactiva)->Unit(benchmark::kMillisecond);

void BM_CargaDiezMilCheques(benchmark::State& state)
{
    // Start-up and filling the fields happen before the loop, so they are outside the measurement.
    auto window = startWindow();
    fillBenchAccount(*window);
    ChequeWindowBench::loadRepeatedly(state, *window, 10'000);
}
BENCHMARK(BM_CargaDiezMilCheques)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CambioDeMarcaConUnMillonDeLineas(benchmark::State& state)
{
    auto window = startWindow();
    fillBenchAccount(*window);
    ChequeWindowBench::tickRepeatedly(state, *window);
}
BENCHMARK(BM_CambioDeMarcaConUnMillonDeLineas)->Unit(benchmark::kMillisecond);

void BM_GeneraMilCheques(benchmark::State& state)
{
    auto window = startWindow();
    fillBenchAccount(*window);
    // The list must be loaded before tickedRows reads rows out of it.
    window->CmdCargar_Click();
    const std::vector<ChequeFila> filas = ChequeWindowBench::tickedRows(*window, 1'000);
    const PedidoGeneracion pedido = ChequeWindowBench::benchRequest();
    for (auto _ : state) {
        // The numbers from the previous iteration are taken back off the clock, so each run
        // numbers the same 1,000 unnumbered cheques.
        ChequeWindowBench::unnumberUntimed(state, DataGlobals::gDB().gCnn());
        if (ChequeWindowBench::generate(filas, pedido) != 1'000)
            state.SkipWithError("not every cheque was generated");
    }
    state.SetItemsProcessed(state.iterations() * 1'000);
}
BENCHMARK(BM_GeneraMilCheques)->Unit(benchmark::kMillisecond)->Iterations(3);

// The engine's share of a generation: 1,000 transactions of one print row each.
void BM_MilCommitsDelMotor(benchmark::State& state)
{
    // The window is started for its side effect of opening the global connection; the window
    // itself is not used afterwards.
    auto window = startWindow();
    AdoConnection& cnn = DataGlobals::gDB().gCnn();
    for (auto _ : state) {
        for (int i = 0; i < 1'000; ++i) {
            // One transaction per insert, so every iteration pays for 1,000 commits.
            cnn.beginTrans();
            cnn.execute(u"INSERT INTO AUX_IMPRESION (USUARIO, CUENTA) VALUES ('bench', '1')"_s);
            cnn.commitTrans();
        }
        state.PauseTiming();
        // Removing the rows, untimed, keeps the table from growing from one iteration to the next.
        cnn.execute(u"DELETE AUX_IMPRESION WHERE USUARIO = 'bench'"_s);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1'000);
}
BENCHMARK(BM_MilCommitsDelMotor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformByDefault();
    QApplication app(argc, argv);
    // The skins the window applies while it loads, as beside the installed program.
    ShippedFiles::installSkins(fixture().programFolder());
    // The program folder is set before any benchmark loads a window.
    ProgramInfo::setProgramFolder(fixture().programFolder());
    const int code = runBenchmarks(argc, argv, &fixture());
    // The banner is closed and the globals dropped while the QApplication still exists.
    gDisplay().CartelCerrar();
    DataGlobals::reset();
    return code;
}
