#pragma once

#include "cheques/ChequeFila.h"
#include "cheques/GeneracionCheques.h"

#include <QString>

#include <memory>
#include <vector>

class AdoConnection;
class FrmTalonex;

namespace benchmark {
class State;
}

// What the benchmarks of the cheque window share: a window started afresh on a database, the
// benchmark account filled in, ticked rows taken from the list, and a generation of its own series.
namespace ChequeWindowBench {

/// Program-wide state and connections dropped, as before the program starts.
void resetProgram();
/// A new cheque window loaded with `parameters`: the program's start-up.
std::unique_ptr<FrmTalonex> loadWindow(const QString& parameters);
/// Both: a window on a program started afresh.
std::unique_ptr<FrmTalonex> startWindow(const QString& parameters);

/// The benchmark account with the first free number of its newest chequebook; no date limit.
void fillBenchAccount(FrmTalonex& window);

/// "&Cargar Cheques >>>" for every iteration, with the rows loaded ("filas"), the resident memory the
/// loads add ("MB_extra") and the heap the loaded list holds ("MB_lista"); an error unless `expected`
/// rows were loaded.
void loadRepeatedly(benchmark::State& state, FrmTalonex& window, int expected);

/// Loads the list, then flips the first row's tick for every iteration (each change runs the series
/// check).
void tickRepeatedly(benchmark::State& state, FrmTalonex& window);

/// The first `count` rows of the loaded list, each ticked, as generation reads them.
std::vector<ChequeFila> tickedRows(const FrmTalonex& window, int count);

/// The series the benchmarks number in, a letter no chequebook of the demo uses.
inline const QString Series = QStringLiteral("Z");

/// A run on the benchmark account in `Series` from 1, for this workstation.
PedidoGeneracion benchRequest();

/// Gives the benchmark account's cheques numbered in `series` their "*-" back (an index range, not a
/// scan, at any number of lines).
void unnumberSeries(AdoConnection& cnn, const QString& series);

/// unnumberSeries on the benchmark series with the clock stopped: each timed run numbers it afresh.
void unnumberUntimed(benchmark::State& state, AdoConnection& cnn);

/// Generates `rows` (copied, so every run starts from the same list) with the banner the window
/// uses; the number of cheques generated.
int generate(const std::vector<ChequeFila>& rows, const PedidoGeneracion& request);

} // namespace ChequeWindowBench
