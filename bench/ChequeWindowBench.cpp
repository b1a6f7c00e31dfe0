/*
 * Drives the cheque window for benchmarks through the program's own calls. A window is started by
 * dropping the global state and then loading the window, which opens the global connection that
 * the other helpers use. The account fields are filled from the newest chequebook, and the list is
 * loaded or ticked repeatedly while rows, memory and failures are recorded. For generation, rows
 * are copied out of the list and a request numbers them in the series `Series`. unnumberSeries
 * resets those numbers, so that every generation run starts from unnumbered cheques.
 */
#include "ChequeWindowBench.h"

#include "BenchSupport.h"

#include "app/AppState.h"
#include "cheques/FrmTalonex.h"
#include "cheques/ProgresoEnCartel.h"
#include "data/AdoConnection.h"
#include "data/AdoRecordset.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "demo/DemoDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ChequeWindowBench {

void resetProgram()
{
    resetAppState();
    DataGlobals::reset();
}

std::unique_ptr<FrmTalonex> loadWindow(const QString& parameters)
{
    auto window = std::make_unique<FrmTalonex>();
    // Form_Load takes the start-up parameter string and opens the program's connections.
    window->Form_Load(parameters);
    return window;
}

std::unique_ptr<FrmTalonex> startWindow(const QString& parameters)
{
    resetProgram();
    return loadWindow(parameters);
}

void fillBenchAccount(FrmTalonex& window)
{
    // Newest chequebook first: TOP 1 with NUMERO_HASTA descending, and the number 49 below its
    // last, so a book ending at 100 gives 51.
    AdoRecordsetPtr rows = DataGlobals::gDB().gCnn().execute(
        u"SELECT TOP 1 SERIE, NUMERO_HASTA - 49 FROM V_TA_CTRL_CHEQUERAS WHERE CUENTABANCODIFERIDO = '"_s +
        DemoDb::BenchAccount + u"' ORDER BY NUMERO_HASTA DESC"_s);
    window.campo(u"idbanco"_s)->setText(DemoDb::BenchAccount);
    window.campo(u"Serie"_s)->setText(rows->value(0).toString());
    window.campo(u"NumerarDesde"_s)->setText(rows->value(1).toString());
    // An empty FechaH puts no date limit on the load.
    window.campo(u"FechaH"_s)->clear();
}

void loadRepeatedly(benchmark::State& state, FrmTalonex& window, int expected)
{
    window.show();
    // Events are processed before the baseline is read, so the first paint of the shown window is
    // not counted as load memory.
    QApplication::processEvents();
    // The resident memory the loads add (its peak: the process rarely gives memory back), and the
    // heap the loaded list holds.
    const double before = residentMegabytes();
    const double heapBefore = heapMegabytes();
    double extra = 0;
    double held = 0;
    for (auto _ : state) {
        window.CmdCargar_Click();
        QApplication::processEvents();
        // `extra` keeps the highest reading over all iterations, while `held` is overwritten and
        // ends as the last iteration's figure.
        extra = std::max(extra, residentMegabytes() - before);
        held = heapMegabytes() - heapBefore;
    }
    state.counters["filas"] = window.Lvw()->topLevelItemCount();
    state.counters["MB_extra"] = extra;
    state.counters["MB_lista"] = held;
    // The counters are set first, so a wrong row count is still reported alongside the error.
    if (window.Lvw()->topLevelItemCount() != expected)
        state.SkipWithError("the list did not load the cheques expected");
}

void tickRepeatedly(benchmark::State& state, FrmTalonex& window)
{
    window.show();
    // A single load outside the timed loop, without processing events; the loop times only the
    // tick changes.
    window.CmdCargar_Click();
    QTreeWidgetItem* row = window.Lvw()->topLevelItem(0);
    if (!row) {
        state.SkipWithError("no cheque loaded");
        return;
    }
    for (auto _ : state) {
        // Toggling between checked and unchecked means every iteration really changes the state
        // and runs the check again.
        row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        if (window.Fallo())
            state.SkipWithError("the series check failed");
    }
}

std::vector<ChequeFila> tickedRows(const FrmTalonex& window, int count)
{
    std::vector<ChequeFila> rows;
    // The count is capped by the list, so a shorter list gives fewer rows and an empty one gives
    // none.
    for (int i = 0; i < count && i < window.Lvw()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = window.Lvw()->topLevelItem(i);
        ChequeFila row;
        for (int c = 0; c < ColumnaCheque::Cantidad; ++c)
            row[c] = item->text(c);
        // Each row is marked as ticked, whatever its check state in the list is.
        row.marcado = true;
        rows.push_back(row);
    }
    return rows;
}

PedidoGeneracion benchRequest()
{
    PedidoGeneracion request;
    request.idBanco = DemoDb::BenchAccount;
    request.serie = Series;
    request.numerarDesde = u"1"_s;
    request.puestoUsuario = appState().gPuestoUsuario;
    return request;
}

// For the series "Z" the range is 'Z-' <= number < 'Z.', which covers every "Z-n" and nothing
// else; the rows get '*-' back, the mark unnumbered cheques carry.
void unnumberSeries(AdoConnection& cnn, const QString& series)
{
    // "Z-" up to, not including, "Z." is every number of the series: '.' follows '-'.
    cnn.execute(u"UPDATE MV_ASIENTOS SET NroComprobanteBancario = '*-' WHERE Cuenta = '"_s +
                DemoDb::BenchAccount + u"' AND NroComprobanteBancario >= '"_s + series +
                u"-' AND NroComprobanteBancario < '"_s + series + u".'"_s);
}

void unnumberUntimed(benchmark::State& state, AdoConnection& cnn)
{
    state.PauseTiming();
    unnumberSeries(cnn, Series);
    state.ResumeTiming();
}

int generate(const std::vector<ChequeFila>& rows, const PedidoGeneracion& request)
{
    // Pointers are taken only after the copy is complete and the vector is never resized
    // afterwards, so they stay valid for the call and the caller's rows stay untouched.
    std::vector<ChequeFila> copy = rows;
    std::vector<ChequeFila*> order;
    order.reserve(copy.size());
    for (ChequeFila& row : copy)
        order.push_back(&row);
    ProgresoEnCartel banner;
    // Only the count of generated cheques is returned; the rest of the outcome is dropped.
    return GeneracionCheques(DataGlobals::gDB(), banner).genera(order, request).generados;
}

} // namespace ChequeWindowBench
