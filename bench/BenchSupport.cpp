/*
 * Builds the scaled demo database the benchmark programs run on, reads the process's memory from
 * Linux and glibc sources, and starts the Google Benchmark run. A BenchDemo is usable only when
 * `ok` is true: the temporary folder was created and the demo was built in it, and `error` then
 * explains any failure. runBenchmarks relies on that flag and refuses to run on a demo that
 * failed. useOffscreenPlatformByDefault only works when it is called before the QApplication
 * exists.
 */
#include "BenchSupport.h"

#include "zimbrel2/OperatorDialogs.h"
#include "zimbrel2/ScriptedOperator.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

BenchDemo::BenchDemo(const DemoScale& scale)
{
    // Short-circuit: when the temporary folder could not be made, createDemoDatabase is never
    // called and `error` stays as it was.
    ok = folder.isValid() && createDemoDatabase(folder.path(), scale, &error);
    // The program folder is made whether or not the build succeeded.
    QDir(folder.path()).mkpath(QStringLiteral("programa"));
}

QString BenchDemo::mainFile() const
{
    return DemoDb::databaseFilePath(folder.path(), DemoDb::MainDatabaseName);
}

QString BenchDemo::programFolder() const
{
    return folder.path() + QStringLiteral("/programa/");
}

QString BenchDemo::parameters() const
{
    return QStringLiteral("@Server=file://") + folder.path() +
           QStringLiteral("; @DbName=TALONEX_DEMO; @Usuario=TESSARO; @Password=x; @UsuarioLogeado=TESSARO; "
                          "@Caja=1;");
}

double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    // statm's first field is the total size and the second the resident size, both in pages; a
    // failed read reports 0 MB.
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    // Pages times the page size: 25,600 pages of 4,096 bytes is 100 MB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double heapMegabytes()
{
    const struct mallinfo2 heap = mallinfo2();
    // Bytes allocated from the arenas plus bytes in separately mapped large blocks.
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

void useOffscreenPlatformByDefault()
{
    // A platform already chosen in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

void installBenchmarkOperator()
{
    installOperatorDialogs(std::make_unique<ScriptedOperator>());
}

int runBenchmarks(int argc, char** argv, const BenchDemo* demo)
{
    // The operator is installed before the demo check, so it is in place even on the failing path.
    installBenchmarkOperator();
    if (demo && !demo->ok) {
        std::fprintf(stderr, "demo database: %s\n", qPrintable(demo->error));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // Arguments Google Benchmark did not consume end the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
