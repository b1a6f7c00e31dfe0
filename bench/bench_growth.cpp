// How each operator action grows with the accounting lines: the demo at 1,000,000 and at 10,000,000
// lines (200,000 suppliers and 50,000 unnumbered cheques on the benchmark account at both), every
// action measured on each, then one table with the ratio between them. Beside it, generating 1,000
// cheques through the program and the same statements through bare QSqlQuery in the same
// transactions, and where the difference goes.
//
// The two demos are built once and kept under bench-data/ beside this program (several GB at ten
// million lines); they are built again when this program is rebuilt. The benchmarks put back what
// they change (numbers of their own series), so the kept files stay as built.
#include "BenchSupport.h"
#include "ChequeWindowBench.h"
#include "app/AppState.h"
#include "app/ImporteLetras.h"
#include "app/Inicio.h"
#include "banner/Dll_Display.h"
#include "banner/Lbf_CtrlDisplay.h"
#include "cheques/FrmTalonex.h"
#include "cheques/ProgresoEnCartel.h"
#include "data/AdoConnection.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "data/SqlEngine.h"
#include "data/SqliteFunctions.h"
#include "demo/DemoDatabase.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "support/ShippedFiles.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/Currency.h"
#include "zimbrel2/ProgramInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using namespace ChequeWindowBench;

namespace {

constexpr int Suppliers = 200'000;
constexpr int UnnumberedOnAccount = 50'000;
constexpr qint64 Scales[] = {1'000'000, 10'000'000};
/// The series the reprint load reads back, numbered by the program before it is measured.
const QString ReprintSeries = u"Y"_s;

QString scaleName(qint64 lines)
{
    return lines % 1'000'000 == 0 ? QString::number(lines / 1'000'000) + u"M"_s : QString::number(lines);
}

// ---------------------------------------------------------------------------------------------
// The demos, kept between runs.

struct GrowthDemo
{
    QString folder;
    QString error;
    bool ok = false;
    double buildSeconds = 0; // 0 when an earlier run's files were taken
    double megabytes = 0;

    QString mainFile() const { return DemoDb::databaseFilePath(folder, DemoDb::MainDatabaseName); }
    QString parameters(const QString& extra = {}) const
    {
        return u"@Server=file://"_s + folder +
               u"; @DbName=TALONEX_DEMO; @Usuario=TESSARO; @Password=x; @UsuarioLogeado=TESSARO; @Caja=1;"_s +
               extra;
    }
};

DemoScale growthScale(qint64 lines)
{
    DemoScale scale;
    scale.suppliers = Suppliers;
    scale.extraUnnumberedCheques = UnnumberedOnAccount - DemoDb::BenchUnnumberedCheques;
    scale.accountingLines = lines;
    return scale;
}

QString dataFolder()
{
    const QString chosen = qEnvironmentVariable("TALONEX_BENCH_DATA");
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() + u"/bench-data"_s : chosen;
}

// What the files were built from: the scale and the build of the demo library (its scripts are in
// it), or of this program when the library is not where it was built.
QString stampOf(const DemoScale& scale)
{
    QFileInfo generator(QStringLiteral(TALONEX_DEMO_LIBRARY));
    if (!generator.exists())
        generator = QFileInfo(QCoreApplication::applicationFilePath());
    const QDateTime built = generator.lastModified();
    return u"%1 suppliers, %2 cheques, %3 lines, generator of %4"_s.arg(scale.suppliers)
        .arg(scale.extraUnnumberedCheques)
        .arg(scale.accountingLines)
        .arg(built.toString(Qt::ISODateWithMs));
}

std::map<qint64, GrowthDemo>& demos()
{
    static std::map<qint64, GrowthDemo> all;
    return all;
}

GrowthDemo& demo(qint64 lines)
{
    auto found = demos().find(lines);
    if (found != demos().end())
        return found->second;
    GrowthDemo& d = demos()[lines];
    const DemoScale scale = growthScale(lines);
    d.folder = dataFolder() + u"/lines-"_s + QString::number(lines);
    QFile stamp(d.folder + u"/built-from.txt"_s);
    const QString wanted = stampOf(scale);
    const bool kept = QFile::exists(d.mainFile()) && stamp.open(QIODevice::ReadOnly) &&
                      QString::fromUtf8(stamp.readAll()) == wanted;
    stamp.close();
    if (kept) {
        d.ok = true;
    } else {
        std::fprintf(stderr, "building the demo with %s lines in %s ...\n", qPrintable(scaleName(lines)),
                     qPrintable(d.folder));
        QFile::remove(stamp.fileName());
        QElapsedTimer timer;
        timer.start();
        d.ok = createDemoDatabase(d.folder, scale, &d.error);
        d.buildSeconds = double(timer.elapsed()) / 1000.0;
        if (d.ok && stamp.open(QIODevice::WriteOnly))
            stamp.write(wanted.toUtf8());
    }
    d.megabytes = double(QFileInfo(d.mainFile()).size()) / (1024.0 * 1024.0);
    return d;
}

// A window on the demo of `lines`, with the numbers of the benchmarks' own series taken back.
std::unique_ptr<FrmTalonex> windowOn(benchmark::State& state, qint64 lines, const QString& extra = {})
{
    GrowthDemo& d = demo(lines);
    if (!d.ok) {
        state.SkipWithError(d.error.toStdString().c_str());
        return nullptr;
    }
    auto window = startWindow(d.parameters(extra));
    AdoConnection& cnn = DataGlobals::gDB().gCnn();
    unnumberSeries(cnn, Series);
    unnumberSeries(cnn, ReprintSeries);
    return window;
}

/// Suppliers 49 to 10,048 have one extra cheque each on the account (the extras go to the suppliers in
/// turn from the 49th, the first one after the fixed suppliers): ten thousand cheques.
void narrowToTenThousand(FrmTalonex& window)
{
    window.campo(u"ProveedorD"_s)->setText(u"2.1.01.00049"_s);
    window.campo(u"ProveedorH"_s)->setText(u"2.1.01.10048"_s);
}

/// A window on the demo of `lines` with the ten thousand cheques loaded; null when the demo failed.
std::unique_ptr<FrmTalonex> tenThousandLoaded(benchmark::State& state, qint64 lines)
{
    auto window = windowOn(state, lines);
    if (!window)
        return nullptr;
    fillBenchAccount(*window);
    narrowToTenThousand(*window);
    window->CmdCargar_Click();
    return window;
}

// ---------------------------------------------------------------------------------------------
// The operator's actions.

void inicio(benchmark::State& state, qint64 lines)
{
    GrowthDemo& d = demo(lines);
    if (!d.ok) {
        state.SkipWithError(d.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        resetProgram();
        state.ResumeTiming();
        auto window = loadWindow(d.parameters());
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void carga(benchmark::State& state, qint64 lines, int expected)
{
    auto window = windowOn(state, lines);
    if (!window)
        return;
    fillBenchAccount(*window);
    if (expected == 10'000)
        narrowToTenThousand(*window);
    loadRepeatedly(state, *window, expected);
}

void marca(benchmark::State& state, qint64 lines)
{
    auto window = windowOn(state, lines);
    if (!window)
        return;
    fillBenchAccount(*window);
    narrowToTenThousand(*window);
    tickRepeatedly(state, *window);
}

// From the call to the window shown with its rows, closed as soon as it is up.
void consultaProveedores(benchmark::State& state, qint64 lines)
{
    auto window = windowOn(state, lines);
    if (!window)
        return;
    DataGlobals::gDB().gCnn().execute(
        u"UPDATE ta_configuracion SET Valor = '1000' WHERE Clave = 'TOPCONSART'"_s);
    Lib_ClsCons3& request = Lib_ClsCons3::instance();
    int listed = 0;
    for (auto _ : state) {
        QTimer::singleShot(0, [&listed] {
            if (auto* lookup = qobject_cast<Lib_FrmCons3*>(QApplication::activeModalWidget())) {
                listed = lookup->ListView1()->topLevelItemCount();
                lookup->CmdCancelar_Click();
            }
        });
        request.CampoDevuelto = u"codigo"_s;
        request.ConsultaSearch(u"Vt_proveedores"_s);
        if (listed != 1000) {
            state.SkipWithError("the lookup did not list 1,000 suppliers");
            break;
        }
    }
    state.counters["filas"] = listed;
    Lib_ClsCons3::resetInstance();
}

// One keystroke of the type-ahead search over 20,000 listed suppliers, a text no row starts with.
void tecla(benchmark::State& state, qint64 lines)
{
    auto window = windowOn(state, lines);
    if (!window)
        return;
    Lib_FrmCons3 lookup;
    lookup.sql =
        u"SELECT TOP 20000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  ORDER BY RAZON_SOCIAL"_s;
    lookup.CampoDevuelto = u"CODIGO"_s;
    lookup.show();
    QComboBox* box = lookup.CmbSearch(0);
    if (lookup.ListView1()->topLevelItemCount() != 20'000)
        state.SkipWithError("the lookup did not list 20,000 suppliers");
    for (auto _ : state) {
        state.PauseTiming();
        box->blockSignals(true);
        box->setEditText(QString());
        box->blockSignals(false);
        state.ResumeTiming();
        QTest::keyClick(box, Qt::Key_NumberSign);
    }
    lookup.hide();
}

void genera(benchmark::State& state, qint64 lines)
{
    auto window = tenThousandLoaded(state, lines);
    if (!window)
        return;
    const std::vector<ChequeFila> rows = tickedRows(*window, 1'000);
    const PedidoGeneracion request = benchRequest();
    AdoConnection& cnn = DataGlobals::gDB().gCnn();
    for (auto _ : state) {
        unnumberUntimed(state, cnn);
        if (generate(rows, request) != 1'000)
            state.SkipWithError("not every cheque was generated");
    }
    unnumberSeries(cnn, Series);
    state.SetItemsProcessed(state.iterations() * 1'000);
}

// The same statements the program sends for 1,000 cheques, as the engine sends them to SQLite, run
// through bare QSqlQuery in the same transactions: number and print row per cheque, each checked
// for its one row.
void generaQSqlQuery(benchmark::State& state, qint64 lines)
{
    auto window = tenThousandLoaded(state, lines);
    if (!window)
        return;
    const std::vector<ChequeFila> rows = tickedRows(*window, 1'000);
    const PedidoGeneracion request = benchRequest();
    AdoConnection& cnn = DataGlobals::gDB().gCnn();
    std::vector<QStringList> perCheque;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QStringList sent;
        for (const QString& statement : GeneracionCheques::sentenciasCheque(rows[i], request, qint64(i) + 1))
            sent << cnn.engine()->translate(statement);
        perCheque.push_back(sent);
    }
    {
        QSqlDatabase bare = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"growth-bare"_s);
        bare.setDatabaseName(demo(lines).mainFile());
        bare.open();
        SqliteFunctions::registerOn(bare);
        QSqlQuery(bare).exec(u"PRAGMA synchronous = NORMAL"_s);
        QSqlQuery query(bare);
        for (auto _ : state) {
            unnumberUntimed(state, cnn);
            for (const QStringList& statements : perCheque) {
                bare.transaction();
                bool ok = true;
                for (const QString& statement : statements)
                    ok = ok && query.exec(statement) && query.numRowsAffected() == 1;
                if (!ok || !bare.commit()) {
                    bare.rollback();
                    state.SkipWithError(query.lastError().text().toStdString().c_str());
                    break;
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(u"growth-bare"_s);
    unnumberSeries(cnn, Series);
    state.SetItemsProcessed(state.iterations() * 1'000);
}

// The reprint load of a range of 1,000 numbers, which the program numbered first.
void reimpresion(benchmark::State& state, qint64 lines)
{
    {
        auto numbering = tenThousandLoaded(state, lines);
        if (!numbering)
            return;
        PedidoGeneracion request = benchRequest();
        request.serie = ReprintSeries;
        if (generate(tickedRows(*numbering, 1'000), request) != 1'000) {
            state.SkipWithError("the range to reprint could not be numbered");
            return;
        }
    }
    auto window = startWindow(demo(lines).parameters(u" @ParametroAdicional=Reimpresion;"_s));
    window->campo(u"idbanco"_s)->setText(DemoDb::BenchAccount);
    window->campo(u"Serie"_s)->setText(ReprintSeries);
    window->campo(u"NumerarDesde"_s)->setText(u"1"_s);
    window->campo(u"NumerarHasta"_s)->setText(u"1000"_s);
    window->campo(u"FechaH"_s)->clear();
    window->show();
    for (auto _ : state) {
        window->CmdCargar_Click();
        QApplication::processEvents();
    }
    state.counters["filas"] = window->Lvw()->topLevelItemCount();
    if (window->Lvw()->topLevelItemCount() != 1'000)
        state.SkipWithError("the reprint did not load the 1,000 cheques");
    unnumberSeries(DataGlobals::gDB().gCnn(), ReprintSeries);
}

// ---------------------------------------------------------------------------------------------
// Where generation's time goes beside the statements: the words, the banner, the translation.

// The first 1,000 cheques of the ten thousand on the smaller demo, as generation takes them.
std::vector<ChequeFila> loadedRows(benchmark::State& state)
{
    auto window = tenThousandLoaded(state, Scales[0]);
    return window ? tickedRows(*window, 1'000) : std::vector<ChequeFila>();
}

void palabras(benchmark::State& state)
{
    const std::vector<ChequeFila> rows = loadedRows(state);
    for (auto _ : state) {
        for (const ChequeFila& row : rows) {
            const Currency amount = ClsUtiles::TextoANumero(row[ColumnaCheque::Importe]);
            benchmark::DoNotOptimize(ImporteEnLetras(amount.toRegionalText(), 0, u""_s, u"Centavos"_s));
        }
    }
}

void cartel(benchmark::State& state)
{
    ProgresoEnCartel banner;
    banner.inicio(u"Generando Cheques"_s, true);
    for (auto _ : state) {
        for (int i = 1; i <= 1'000; ++i)
            benchmark::DoNotOptimize(banner.mostrar(u"Imprimiendo..."_s, u"Z-"_s + QString::number(i)));
    }
    banner.cerrar();
}

void traduccion(benchmark::State& state)
{
    const std::vector<ChequeFila> rows = loadedRows(state);
    const PedidoGeneracion request = benchRequest();
    std::vector<QStringList> statements;
    for (std::size_t i = 0; i < rows.size(); ++i)
        statements.push_back(GeneracionCheques::sentenciasCheque(rows[i], request, qint64(i) + 1));
    const SqlEngine* engine = DataGlobals::gDB().gCnn().engine();
    for (auto _ : state) {
        for (const QStringList& cheque : statements)
            for (const QString& statement : cheque)
                benchmark::DoNotOptimize(engine->translate(statement));
    }
}

// ---------------------------------------------------------------------------------------------
// The table.

struct Action
{
    const char* key;
    const char* title;
    const char* target; // at 10,000,000 lines
    bool fewRuns;
    std::function<void(benchmark::State&, qint64)> run;
};

const std::vector<Action>& actions()
{
    static const std::vector<Action> all = {
        {"Inicio", "start-up to the idle window", "< 500 ms", false, inicio},
        {"Carga10000", "10,000 cheques into the list", "< 1,500 ms, < 150 MB", true,
         [](benchmark::State& s, qint64 l) { carga(s, l, 10'000); }},
        {"Carga50000", "50,000 cheques into the list", "< 5,000 ms", true,
         [](benchmark::State& s, qint64 l) { carga(s, l, UnnumberedOnAccount); }},
        {"Marca", "one tick's validation (10,000 listed)", "< 30 ms", false, marca},
        {"ConsultaProveedores", "supplier lookup, TopConsArt 1000", "< 200 ms", false, consultaProveedores},
        {"Tecla", "type-ahead keystroke, 20,000 rows", "< 20 ms", false, tecla},
        {"Genera1000", "generating 1,000 cheques", "< 2,000 ms", true, genera},
        {"Genera1000QSqlQuery", "same statements, bare QSqlQuery", "", true, generaQSqlQuery},
        {"Reimpresion1000", "reprint load, 1,000-number range", "", false, reimpresion},
    };
    return all;
}

struct Measured
{
    double ms = -1;
    std::map<std::string, double> counters;
    std::string error;
};

/// Prints each run as the console does and keeps it for the table.
class GrowthReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            Measured& m = results[run.run_name.function_name];
            if (run.error_occurred) {
                m.error = run.error_message;
                continue;
            }
            m.ms = run.GetAdjustedRealTime(); // every benchmark here counts in milliseconds
            for (const auto& [name, counter] : run.counters)
                m.counters[name] = counter.value;
        }
    }
    std::map<std::string, Measured> results;
};

std::string nameOf(const char* key, qint64 lines)
{
    return std::string("Crecimiento/") + key + "/" + scaleName(lines).toStdString();
}

QString cell(const Measured* m)
{
    if (!m)
        return u"-"_s;
    if (!m->error.empty())
        return u"failed"_s;
    QString text = QString::number(m->ms, 'f', m->ms < 10 ? 2 : 0) + u" ms"_s;
    // The heap the loaded list holds: the resident memory also keeps what a demo built in the same
    // run freed.
    if (const auto mb = m->counters.find("MB_lista"); mb != m->counters.end())
        text += u", "_s + QString::number(mb->second, 'f', 0) + u" MB"_s;
    return text;
}

void printTable(const GrowthReporter& reporter)
{
    const auto find = [&reporter](const std::string& name) -> const Measured* {
        const auto it = reporter.results.find(name);
        return it == reporter.results.end() ? nullptr : &it->second;
    };
    std::printf("\nGrowth with the accounting lines (%d suppliers, %d unnumbered cheques on %s)\n", Suppliers,
                UnnumberedOnAccount, qPrintable(DemoDb::BenchAccount));
    for (const auto& [lines, d] : demos()) {
        std::printf("  demo of %s lines: %.0f MB%s\n", qPrintable(scaleName(lines)), d.megabytes,
                    d.buildSeconds > 0 ? qPrintable(u", built in %1 s"_s.arg(d.buildSeconds, 0, 'f', 0))
                                       : ", kept from an earlier run");
    }
    std::printf("\n%-42s %18s %18s %7s  %s\n", "action", "1M lines", "10M lines", "ratio", "target at 10M");
    for (const Action& a : actions()) {
        const Measured* small = find(nameOf(a.key, Scales[0]));
        const Measured* large = find(nameOf(a.key, Scales[1]));
        QString ratio = u"-"_s;
        if (small && large && small->error.empty() && large->error.empty() && small->ms > 0)
            ratio = QString::number(large->ms / small->ms, 'f', 2) +
                    (large->ms > 2 * small->ms ? u" !"_s : u""_s);
        std::printf("%-42s %18s %18s %7s  %s\n", a.title, qPrintable(cell(small)), qPrintable(cell(large)),
                    qPrintable(ratio), a.target);
    }
    const Measured* program = find(nameOf("Genera1000", Scales[1]));
    const Measured* bare = find(nameOf("Genera1000QSqlQuery", Scales[1]));
    const Measured* words = find("Desglose/Palabras1000");
    const Measured* banner = find("Desglose/Cartel1000");
    const Measured* translation = find("Desglose/Traduccion1000");
    if (program && bare && words && banner && translation && program->error.empty() && bare->error.empty()) {
        const double rest = program->ms - bare->ms - words->ms - banner->ms - translation->ms;
        std::printf(
            "\nGenerating 1,000 cheques at 10M lines: program %.0f ms, bare QSqlQuery %.0f ms (%.2fx)\n",
            program->ms, bare->ms, program->ms / bare->ms);
        std::printf("  amounts in words %.0f ms, banner %.0f ms, statement translation %.0f ms, "
                    "rest of the data layer and the run %.0f ms\n",
                    words->ms, banner->ms, translation->ms, rest);
    }
}

} // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformByDefault();
    QApplication app(argc, argv);
    QTemporaryDir program;
    QDir(program.path()).mkpath(u"programa"_s);
    const QString programFolder = program.path() + u"/programa/"_s;
    ShippedFiles::installSkins(programFolder);
    ProgramInfo::setProgramFolder(programFolder);

    for (qint64 lines : Scales)
        for (const Action& a : actions()) {
            const auto run = a.run;
            benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(
                nameOf(a.key, lines).c_str(), [run, lines](benchmark::State& s) { run(s, lines); });
            b->Unit(benchmark::kMillisecond);
            // The actions of a second or more: three runs each are enough.
            if (a.fewRuns)
                b->Iterations(3);
        }
    benchmark::RegisterBenchmark("Desglose/Palabras1000", palabras)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Desglose/Cartel1000", cartel)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Desglose/Traduccion1000", traduccion)->Unit(benchmark::kMillisecond);

    installBenchmarkOperator();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!reporter.results.empty())
        printTable(reporter);
    benchmark::Shutdown();
    gDisplay().CartelCerrar();
    Lib_ClsCons3::resetInstance();
    DataGlobals::reset();
    return 0;
}
