/*
 * Keeps the process-wide report object and turns one report request into output. rutaReporte finds
 * the file, LayoutParser reads the layout, FormulaAssignment and SelectionFormula apply the
 * caller's formula texts, and ReportDatabase reads the rows; a layout that reads no table gets
 * empty rows for one sheet instead. PageBuilder then lays out the pages, and ReportOutput sends
 * them to a PDF file, the preview or a printer. Destination, printer, paper and reports folder
 * persist between calls, while the start position is used by one ImprimeReporte only. After each
 * run, the page and cheque counts and the printed numbers describe that run.
 */
#include "report/ClsReporte.h"

#include "data/DataGlobals.h"
#include "report/FormulaAssignment.h"
#include "report/LayoutParser.h"
#include "report/PageBuilder.h"
#include "report/PrinterCalibration.h"
#include "report/ReportDatabase.h"
#include "report/ReportErrors.h"
#include "report/ReportOutput.h"
#include "report/SelectionFormula.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RegionalSettings.h"
#include "zimbrel2/RuntimeError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<ClsReporte>& instanceSlot()
{
    // A function-local static holds the object, so it is built on first use by instance() and can
    // be destroyed by reset(); the next instance() then builds a new one.
    static std::unique_ptr<ClsReporte> slot;
    return slot;
}

} // namespace

ClsReporte& ClsReporte::instance()
{
    std::unique_ptr<ClsReporte>& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<ClsReporte>();
    return *slot;
}

void ClsReporte::reset()
{
    instanceSlot().reset();
}

ClsReporte::ClsReporte() = default;
ClsReporte::~ClsReporte() = default;

void ClsReporte::CarpetaReportes(const QString& carpeta)
{
    m_carpeta = carpeta;
}

void ClsReporte::setImpresora(const QString& nombre)
{
    // The comparison ignores letter case, so the same printer written in another case keeps its
    // paper; any other name leaves the paper invalid until setPapel chooses one for it.
    if (nombre.compare(m_impresora, Qt::CaseInsensitive) != 0)
        m_papel = QPageSize();
    m_impresora = nombre;
}

void ClsReporte::Prepara(int)
{
    // m_primeraPosicion is left as it is, so a start position set before Prepara still applies to
    // the next ImprimeReporte.
    m_paginas = 0;
    m_cheques = 0;
    m_numeros.clear();
}

int ClsReporte::DestinoArchivo(const QString& ruta)
{
    // Only the file path is stored here; the destination changes when the caller passes the
    // returned value to Destino.
    m_archivo = ruta;
    return Archivo;
}

void ClsReporte::Destino(int valor)
{
    if (valor != Pantalla && valor != Impresora && valor != Archivo)
        throw RuntimeError(ReportErrors::Destino, u"Destino de impresión desconocido: %1."_s.arg(valor),
                           u"ClsReporte"_s);
    m_destino = valor;
}

void ClsReporte::Finaliza(int) {}

QString ClsReporte::carpetaCalibracion(const ReportLayout& layout) const
{
    if (m_carpeta.isEmpty())
        return layout.folder;
    // The calibration belongs to the workstation's printers: an installed program keeps it in the
    // operator's own folder, read before the program folder.
    if (QDir(QString(m_carpeta).replace(u'\\', u'/')) == QDir(ProgramInfo::programFolder()))
        return QFileInfo(ProgramInfo::readablePath(QString::fromUtf16(PrinterCalibration::FileName))).path();
    return m_carpeta;
}

QString ClsReporte::rutaReporte(const QString& reporte) const
{
    QString path = reporte.trimmed();
    // Report names come from Windows-era configuration rows too.
    path.replace(u'\\', u'/');
    // For example, "reportes\cheque" becomes "reportes/cheque.rpt" and, having a slash, stays
    // where it is, while "cheque" becomes CARPETA/cheque.rpt; a name with its own extension keeps
    // it.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".rpt"_s;
    if (QFileInfo(path).isRelative() && !path.contains(u'/') && !m_carpeta.isEmpty())
        path = QDir(QString(m_carpeta).replace(u'\\', u'/')).filePath(path);
    return path;
}

void ClsReporte::verificaReporte(const QString& reporte) const
{
    const QString path = rutaReporte(reporte);
    if (!QFileInfo(path).isFile())
        throw RuntimeError(ReportErrors::ArchivoNoEncontrado,
                           u"No se encuentra el reporte \"%1\"."_s.arg(path), u"ClsReporte"_s);
    // The file is parsed only for the errors parsing raises; the layout itself is thrown away.
    LayoutParser::parseFile(path);
}

void ClsReporte::ImprimeReporte(const QString& reporte, const QStringList&, const QString& formulaSeleccion,
                                const QString& cadenaConexion, const QString& asignacionFormula,
                                const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                                const QString&, const QString&, const QString&)
{
    // A start position serves one run only, whatever becomes of it.
    const int primera = m_primeraPosicion;
    // The start position is cleared before anything can raise, so a failed run does not pass it on
    // to the next report.
    m_primeraPosicion = 0;
    // The numbers are emptied first, so a run that raises or prints nothing leaves the list empty.
    m_numeros.clear();

    const QString path = rutaReporte(reporte);
    if (!QFileInfo(path).isFile())
        throw RuntimeError(ReportErrors::ArchivoNoEncontrado,
                           u"No se encuentra el reporte \"%1\"."_s.arg(path), u"ClsReporte"_s);
    ReportLayout layout = LayoutParser::parseFile(path);
    FormulaAssignment::apply(asignacionFormula, layout);
    const SelectionFormula selection = SelectionFormula::parse(formulaSeleccion);
    if (m_destino == Archivo && m_archivo.isEmpty())
        throw RuntimeError(ReportErrors::Destino, u"No se indicó el archivo PDF de destino del reporte."_s,
                           u"ClsReporte"_s);

    std::vector<ReportRow> rows;
    if (!layout.readsTable()) {
        // Nothing to read: every position of one sheet from the start position.
        const int first = primera > 0 ? primera : layout.firstPosition;
        // For example, 3 positions per sheet and a start at 2 give two empty rows, for positions 2
        // and 3. A start past the sheet gives none, and PageBuilder raises for it.
        rows.resize(static_cast<std::size_t>(std::max(0, layout.perSheet - first + 1)));
    } else {
        ReportDatabase database(cadenaConexion, DataGlobals::gDB());
        rows = database.select(selection);
    }
    const PageModel model = PageBuilder(layout, RegionalSettings::current()).build(rows, primera);
    m_paginas = static_cast<int>(model.pages.size());
    m_cheques = model.cheques;
    // With no pages, no output is opened and the printed numbers stay empty.
    if (model.pages.empty())
        return;

    const QString title = QFileInfo(path).completeBaseName();
    const QString calibrationFolder = carpetaCalibracion(layout);
    bool complete = true;
    switch (m_destino) {
    case Archivo:
        ReportOutput::toPdf(model, m_archivo, PrinterCalibration::forPrinter(calibrationFolder, u"PDF"_s),
                            title);
        break;
    case Pantalla: {
        const QString printer = m_impresora;
        // Only the preview reports whether its output was completed; the file and printer branches
        // count as complete once their call returns.
        complete = ReportOutput::toPreview(
            model, printer, PrinterCalibration::forPrinter(calibrationFolder, printer), title, m_papel);
        break;
    }
    // Destino accepts only the three known values, so this branch is the printer destination.
    default: {
        const QString printer = ReportOutput::printerName(m_impresora);
        ReportOutput::toPrinter(model, printer, PrinterCalibration::forPrinter(calibrationFolder, printer),
                                title, m_papel);
    }
    }
    if (!complete)
        return;
    const int serie = ReportColumns::indexOf(u"SERIE"_s);
    const int numero = ReportColumns::indexOf(u"NUMERO"_s);
    for (const ReportRow& row : rows) {
        // Rows too short for either column, or without a number, are not listed; the empty rows of
        // a layout that reads no table list nothing.
        if (serie < row.size() && numero < row.size() && !row.at(numero).isNull())
            m_numeros << row.at(serie).toString().trimmed() + u'-' +
                             QString::number(row.at(numero).toLongLong());
    }
}
