// The cheque layout designer: places the items of a bank's cheque on its report file by eye, prints a
// test cheque and calibrates the printer, with the program's own report engine.
#include "app/GuardedApplication.h"
#include "data/DataGlobals.h"
#include "designer/DesignerWindow.h"
#include "zimbrel2/OperatorDialogs.h"
#include "zimbrel2/QtOperatorDialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString ayuda()
{
    return uR"(Uso: talonex-disenador [ARCHIVO.rpt]
       talonex-disenador --version | --help

Diseña el reporte con que se imprimen los cheques de un banco: ubica cada dato sobre el cheque
escaneado, imprime un cheque de prueba y calibra la impresora. Un ARCHIVO que no existe empieza
un reporte nuevo que se guarda con ese nombre.

Opciones:
  --captura IMAGEN.png  guarda una imagen de la ventana con el reporte abierto y termina
  --version             muestra la versión y termina
  -h, --help            muestra esta ayuda y termina
)"_s;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << QStringLiteral("talonex-disenador " TALONEX_VERSION) << Qt::endl;
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            QTextStream(stdout) << ayuda();
            return 0;
        }
    }
    // A failure that reaches the event loop is reported and logged; the window goes on.
    GuardedApplication app(argc, argv);
    // The program's own name: the designer reads and writes the printers' calibration where talonex
    // keeps its files.
    QApplication::setApplicationName(u"talonex"_s);
    QApplication::setApplicationDisplayName(u"Diseñador de cheques"_s);
    installOperatorDialogs(std::make_unique<QtOperatorDialogs>());

    QCommandLineParser parser;
    parser.addPositionalArgument(u"archivo"_s, u"el reporte (.rpt)"_s);
    const QCommandLineOption captura(u"captura"_s, u"Guarda una imagen de la ventana y termina."_s,
                                     u"imagen"_s);
    parser.addOption(captura);
    parser.process(app);

    DesignerWindow window;
    window.resize(1280, 800);
    if (!parser.positionalArguments().isEmpty())
        window.openFile(parser.positionalArguments().first());
    window.show();
    if (parser.isSet(captura)) {
        // The picture of the window as the operator first sees it, drawn without a display.
        QApplication::processEvents();
        window.zoomToFit();
        QApplication::processEvents();
        return window.grab().save(parser.value(captura)) ? 0 : 1;
    }
    QTimer::singleShot(0, &window, &DesignerWindow::zoomToFit);
    const int code = QApplication::exec();
    // The connection a row was read through goes before Qt SQL's registry does.
    DataGlobals::reset();
    return code;
}
