/*
 * The main window of the cheque designer. It holds a LayoutDocument and shows it on a
 * DesignerCanvas inside a scroll area, with a PropertyPanel dock for the single selected item and
 * a status label that both of them feed. Menu actions change the document through its own methods:
 * opening, creating and saving files, adding layout lines for new items, setting the cheque size,
 * and aligning or distributing items. Before a document is replaced or the window closes, the user
 * is asked whether to save. The window keeps the row it previews in m_row and passes it to the
 * canvas with setRow after every change, and test prints use that same row. The title follows the
 * document's changed signal and the undo stack's clean state.
 */
#include "designer/DesignerWindow.h"

#include "designer/CalibrationFile.h"
#include "designer/DesignerCanvas.h"
#include "designer/PreviewPage.h"
#include "designer/PrintTableRows.h"
#include "designer/PropertyPanel.h"
#include "designer/SampleCheque.h"
#include "report/LayoutParser.h"
#include "report/PageBuilder.h"
#include "report/PrinterCalibration.h"
#include "report/ReportOutput.h"
#include "zimbrel2/MessageBoxStyle.h"
#include "zimbrel2/OperatorDialogs.h"
#include "zimbrel2/ProgramInfo.h"
#include "zimbrel2/RegionalSettings.h"
#include "zimbrel2/RuntimeError.h"

#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Used as the title of every dialog and as the tail of the window title.
const QString Titulo = u"Diseñador de cheques"_s;
// Joined to ProgramInfo::programFolder() with no separator added, so that folder string must
// already end in one.
const QString CalibrationReport = u"CALIBRACION.rpt"_s;
// Shared by the image item and the scanned background, so both offer the same file types.
const QString ImageFilter = u"Imágenes (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg"_s;

// An image as a report names it: by its name alone when it is in the report's folder.
QString asNamedByReport(const QString& file, const QString& reportFolder)
{
    // The folder part is compared as a string: "/r/logo.png" with reportFolder "/r" gives
    // "logo.png", while a file in "/r/img" or anywhere else keeps its full path.
    const QFileInfo info(file);
    return info.absolutePath() == reportFolder ? info.fileName() : file;
}

// Where a new item is put, in millimetres from the cheque's corner.
constexpr double NewX = 10;
// Every inserted item starts at this same point, so items inserted one after another lie on top of
// each other until they are moved.
constexpr double NewY = 10;

// Accepts an optional minus sign, digits, and an optional decimal part after a dot or a comma,
// with surrounding spaces ignored. " -0,8 " gives -0.8, while "1e3", ".5", "+2" or an empty answer
// give nullopt. It is also used for resolutions and printer offsets, not only for lengths.
std::optional<double> millimetres(const QString& text)
{
    // Static, so the pattern is compiled once and reused by every call.
    static const QRegularExpression pattern(u"^-?[0-9]+([.,][0-9]+)?$"_s);
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    return QString(trimmed).replace(u',', u'.').toDouble();
}

} // namespace

// m_row holds the sample row before the canvas exists, so the canvas paints sample data from its
// first frame.
DesignerWindow::DesignerWindow(QWidget* parent) : QMainWindow(parent), m_row(SampleCheque::row())
{
    setObjectName(u"DesignerWindow"_s);
    m_canvas = new DesignerCanvas(m_document, this);
    m_canvas->setRow(m_row);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"desplazamiento"_s);
    m_scroll->setWidget(m_canvas);
    // Not resizable: the canvas keeps the size its zoom gives it, and the scroll area scrolls over
    // it instead of stretching it. AlignCenter centres a sheet that is smaller than the viewport.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_scroll);

    m_panel = new PropertyPanel(m_document, this);
    auto* dock = new QDockWidget(u"Propiedades"_s, this);
    dock->setObjectName(u"panelPropiedades"_s);
    dock->setWidget(m_panel);
    // Only movable, with no close button, so the panel cannot be closed and lost.
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    m_status = new QLabel(this);
    m_status->setObjectName(u"estado"_s);
    // Stretch 1 lets the label take the whole width of the status bar.
    statusBar()->addWidget(m_status, 1);

    connect(m_canvas, &DesignerCanvas::selectionChanged, this, [this] {
        // The panel edits one item only: with no selection or several items selected it gets -1.
        m_panel->setItem(m_canvas->selection().size() == 1 ? m_canvas->selection().first() : -1);
    });
    connect(m_canvas, &DesignerCanvas::message, this, &DesignerWindow::showStatus);
    connect(m_panel, &PropertyPanel::message, this, &DesignerWindow::showStatus);
    // The title is refreshed after every edit, and also when the undo stack enters or leaves its
    // clean state. For example, undoing back to the saved state removes the modified mark.
    connect(&m_document, &LayoutDocument::changed, this, &DesignerWindow::updateTitle);
    connect(m_document.undoStack(), &QUndoStack::cleanChanged, this, &DesignerWindow::updateTitle);
    buildMenus();
    updateTitle();
    showStatus(u"Abra un reporte (Archivo, Abrir) o empiece uno nuevo (Archivo, Nuevo)."_s);
    resize(1100, 700);
}

DesignerWindow::~DesignerWindow()
{
    // The document is a member and goes before the child widgets do; they go first, and its undo
    // stack, which signals as it clears, no longer reaches the window.
    m_document.undoStack()->disconnect(this);
    m_document.disconnect(this);
    // The scroll area owns the canvas, which keeps a reference to m_document, so the canvas is
    // deleted here while the document still exists.
    delete m_scroll;
    // The panel's parent is the dock set up in the constructor, so this deletes the dock and the
    // panel with it, also before the document they refer to.
    delete m_panel->parentWidget();
}

void DesignerWindow::buildMenus()
{
    // Adds an action with its shortcut and connects it with the window as context, so the
    // connection ends with the window. An empty QKeySequence means no shortcut.
    auto action = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* a = menu->addAction(text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* archivo = menuBar()->addMenu(u"&Archivo"_s);
    action(archivo, u"&Nuevo..."_s, QKeySequence::New, [this] { newAsked(); });
    action(archivo, u"&Abrir..."_s, QKeySequence::Open, [this] { openAsked(); });
    action(archivo, u"&Guardar"_s, QKeySequence::Save, [this] { save(); });
    archivo->addSeparator();
    action(archivo, u"&Imprimir una prueba..."_s, QKeySequence::Print, [this] { askPrintTest(); });
    action(archivo, u"Prueba en &PDF..."_s, QKeySequence(), [this] { askPdfTest(); });
    action(archivo, u"&Calibrar la impresora..."_s, QKeySequence(), [this] { askCalibration(); });
    archivo->addSeparator();
    action(archivo, u"&Salir"_s, QKeySequence::Quit, [this] { close(); });

    QMenu* editar = menuBar()->addMenu(u"&Editar"_s);
    // The undo stack creates these actions, so their text and enabled state follow the stack.
    m_undo = m_document.undoStack()->createUndoAction(this, u"&Deshacer"_s);
    m_undo->setShortcut(QKeySequence::Undo);
    editar->addAction(m_undo);
    m_redo = m_document.undoStack()->createRedoAction(this, u"&Rehacer"_s);
    m_redo->setShortcuts({QKeySequence(u"Ctrl+Y"_s), QKeySequence(u"Ctrl+Shift+Z"_s)});
    editar->addAction(m_redo);
    editar->addSeparator();
    action(editar, u"&Medidas del cheque..."_s, QKeySequence(), [this] { askChequeSize(); });
    editar->addSeparator();
    action(editar, u"Alinear a la &izquierda"_s, QKeySequence(), [this] { alignSelection(true); });
    action(editar, u"Alinear &arriba"_s, QKeySequence(), [this] { alignSelection(false); });
    action(editar, u"Distribuir en &horizontal"_s, QKeySequence(), [this] { distributeSelection(true); });
    action(editar, u"Distribuir en &vertical"_s, QKeySequence(), [this] { distributeSelection(false); });

    QMenu* insertar = menuBar()->addMenu(u"&Insertar"_s);
    // Each pair is a menu text and the kind word that addItem switches on.
    for (const auto& [text, kind] :
         {std::pair{u"&Campo de la tabla..."_s, u"campo"_s}, std::pair{u"&Texto..."_s, u"texto"_s},
          std::pair{u"&Fórmula..."_s, u"formula"_s}, std::pair{u"&Línea"_s, u"linea"_s},
          std::pair{u"&Recuadro"_s, u"recuadro"_s}, std::pair{u"&Imagen..."_s, u"imagen"_s}}) {
        // Copied out and captured by value, because the initializer list the binding refers to
        // ends with the loop while the action outlives it.
        const QString which = kind;
        action(insertar, text, QKeySequence(), [this, which] { addItem(which); });
    }
    insertar->addSeparator();
    action(insertar, u"Cheque &escaneado de fondo..."_s, QKeySequence(), [this] { addBackground(); });

    QMenu* ver = menuBar()->addMenu(u"&Ver"_s);
    action(ver, u"&Ajustar a la ventana"_s, QKeySequence(u"Ctrl+0"_s), [this] { zoomToFit(); });
    action(ver, u"&Tamaño real (100 %)"_s, QKeySequence(u"Ctrl+1"_s), [this] { m_canvas->setZoom(1.0); });
    // Zooming in multiplies by 1.25 and zooming out divides by it, so 1 becomes 1.25 and then
    // 1.5625, and one zoom out undoes one zoom in.
    action(ver, u"A&cercar"_s, QKeySequence::ZoomIn, [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    action(ver, u"A&lejar"_s, QKeySequence::ZoomOut, [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    // The keyboard reaches the panel and comes back: the canvas keeps Tab for its items.
    action(ver, u"Ir a las &propiedades"_s, QKeySequence(Qt::Key_F4), [this] { m_panel->focusFirst(); });
    action(ver, u"Ir al &cheque"_s, QKeySequence(Qt::Key_F2), [this] { m_canvas->setFocus(); });
    QAction* fondo = ver->addAction(u"Mostrar el &fondo escaneado"_s);
    fondo->setCheckable(true);
    // Starts checked to match the canvas, whose m_background starts true.
    fondo->setChecked(true);
    connect(fondo, &QAction::toggled, m_canvas, &DesignerCanvas::setShowBackground);

    QMenu* datos = menuBar()->addMenu(u"&Datos"_s);
    action(datos, u"Cheque de &muestra"_s, QKeySequence(), [this] { chooseSampleRow(); });
    action(datos, u"Fila de una &base..."_s, QKeySequence(), [this] { chooseDatabaseRow(); });
}

QString DesignerWindow::statusText() const
{
    return m_status->text();
}

void DesignerWindow::showStatus(const QString& text)
{
    m_status->setText(text);
}

void DesignerWindow::updateTitle()
{
    const QString name =
        m_document.path().isEmpty() ? u"(sin reporte)"_s : QFileInfo(m_document.path()).fileName();
    // Qt shows the "[*]" placeholder only while setWindowModified is true. "BANCO.rpt[*] - …"
    // reads "BANCO.rpt* - …" when modified and "BANCO.rpt - …" otherwise.
    setWindowTitle(name + u"[*] - "_s + Titulo);
    setWindowModified(m_document.isModified());
}

void DesignerWindow::zoomToFit()
{
    // Uses the viewport's size rather than the scroll area's, so the frame and the scroll bars are
    // left out of the fit.
    m_canvas->setZoom(m_canvas->fitZoom(m_scroll->viewport()->size()));
}

bool DesignerWindow::openFile(const QString& path)
{
    // A missing path is not an error: a new 180 × 80 mm document is created for it. False comes
    // back only when an existing file fails to open.
    if (!QFileInfo::exists(path)) {
        // Where a bank's layout starts: the cheque of the shipped report, empty.
        m_document.create(path, QSizeF(180, 80));
        m_canvas->setSelection({});
        showStatus(u"Reporte nuevo: se guarda en \""_s + QFileInfo(path).absoluteFilePath() + u"\"."_s);
        return true;
    }
    if (!m_document.open(path)) {
        QString text = m_document.error();
        // When the parser reports a line, the dialog adds its number and its trimmed text. The
        // status bar gets the short error alone.
        if (m_document.errorLine() > 0)
            text += u"\n\nLínea "_s + QString::number(m_document.errorLine()) + u":\n"_s +
                    m_document.lineText(m_document.errorLine()).trimmed();
        operatorDialogs().messageBox(text, MsgStyle::Critical, Titulo);
        showStatus(m_document.error());
        return false;
    }
    // Item indexes from the previous document would point at other items, so the selection is
    // emptied.
    m_canvas->setSelection({});
    // The keys work the cheque from the start: Tab walks its items.
    m_canvas->setFocus();
    const QString why = m_canvas->overflowMessage();
    // A text that does not fit takes the status bar in place of the "opened" line.
    showStatus(why.isEmpty() ? u"Abierto \""_s + m_document.path() + u"\"."_s : why);
    return true;
}

void DesignerWindow::openAsked()
{
    // A Cancel, or a save that fails, stops here before the file dialog appears.
    if (!confirmClose())
        return;
    const std::optional<QString> path = operatorDialogs().openFileName(
        u"Abrir el reporte"_s, u"Reportes (*.rpt)|*.rpt"_s, m_document.folder());
    if (path)
        openFile(*path);
}

void DesignerWindow::newAsked()
{
    if (!confirmClose())
        return;
    // Suggests BANCO.rpt in the current report's folder, or in the home folder when no report is
    // open.
    const QString folder = m_document.folder().isEmpty() ? QDir::homePath() : m_document.folder();
    const std::optional<QString> path = operatorDialogs().inputBox(
        u"Archivo del reporte nuevo (si ya existe, se abre):"_s, Titulo, folder + u"/BANCO.rpt"_s);
    if (!path || path->trimmed().isEmpty())
        return;
    QString file = path->trimmed();
    // Only a path with no suffix gets ".rpt": "BANCO" becomes "BANCO.rpt", while "a.txt" is kept
    // as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += u".rpt"_s;
    // An existing file is opened rather than replaced, because openFile opens whatever path
    // exists, as the prompt says.
    openFile(file);
}

// Returns false when nothing is open or the save fails; in that case the reason goes to both a
// dialog and the status bar. confirmClose relies on this result.
bool DesignerWindow::save()
{
    if (!m_document.isOpen())
        return false;
    QString why;
    if (!m_document.save(&why)) {
        operatorDialogs().messageBox(why, MsgStyle::Exclamation, Titulo);
        showStatus(why);
        return false;
    }
    showStatus(u"Guardado \""_s + m_document.path() + u"\"."_s);
    return true;
}

bool DesignerWindow::confirmClose()
{
    // Yes gives the result of the save, so a failed save keeps the current document. No discards
    // the changes and goes on. Cancel gives false.
    if (!m_document.isModified())
        return true;
    const int answer = operatorDialogs().messageBox(u"¿Guarda los cambios de \""_s +
                                                        QFileInfo(m_document.path()).fileName() + u"\"?"_s,
                                                    MsgStyle::YesNoCancel | MsgStyle::Question, Titulo);
    if (answer == MsgAnswer::Yes)
        return save();
    return answer == MsgAnswer::No;
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

// Builds one layout line for the kind: a keyword padded to twelve columns followed by its options,
// positioned at NewX, NewY. Any kind other than the five named ones takes the image branch.
// Cancelling or leaving a dialog empty returns with nothing changed. The new item becomes the only
// selection, and the canvas takes focus so the arrows move it at once.
void DesignerWindow::addItem(const QString& kind)
{
    if (!m_document.isOpen())
        return;
    const QString x = LayoutDocument::number(NewX);
    const QString y = LayoutDocument::number(NewY);
    QString line;
    if (kind == u"campo"_s) {
        const std::optional<QString> column = operatorDialogs().inputBox(
            u"Campo de "_s + ReportColumns::Table + u" (" + ReportColumns::names().join(u", "_s) + u"):"_s,
            Titulo, u"NOMBRE"_s);
        if (!column || column->trimmed().isEmpty())
            return;
        // The column is trimmed and upper-cased, so " nombre " becomes "NOMBRE". It is not checked
        // here against ReportColumns::names(); a line the document refuses comes back as item < 0
        // with its reason.
        line = u"campo       "_s + column->trimmed().toUpper() + u" x="_s + x + u" y="_s + y + u" ancho=60"_s;
    } else if (kind == u"texto"_s) {
        const std::optional<QString> text =
            operatorDialogs().inputBox(u"Texto que se imprime:"_s, Titulo, QString());
        // Unlike the other answers the text is not trimmed, so only a truly empty answer is
        // refused and spaces are kept.
        if (!text || text->isEmpty())
            return;
        line = u"texto       "_s + LayoutDocument::inQuotes(*text) + u" x="_s + x + u" y="_s + y;
    } else if (kind == u"formula"_s) {
        const std::optional<QString> name =
            operatorDialogs().inputBox(u"Nombre de la fórmula (letras, cifras y _):"_s, Titulo, u"Lugar"_s);
        if (!name || name->trimmed().isEmpty())
            return;
        // The formula's text is declared once; the item shows it.
        QString why;
        // The declaration is added only when formulaName finds none for that name. The item is
        // abandoned only when addLine fails and gives a reason. For "Lugar" this adds `formula
        // Lugar=""` and then the item `campo       @Lugar …`, which names the formula with "@".
        if (m_document.layout().formulaName(name->trimmed()).isEmpty() &&
            m_document.addLine(u"formula     "_s + name->trimmed() + u"=\"\""_s, true, &why) < 0 &&
            !why.isEmpty()) {
            showStatus(why);
            return;
        }
        line = u"campo       @"_s + name->trimmed() + u" x="_s + x + u" y="_s + y + u" ancho=60"_s;
    } else if (kind == u"linea"_s) {
        // A horizontal line from (10, 10) to (60, 10) mm, 0.2 mm thick.
        line = u"linea       x1="_s + x + u" y1="_s + y + u" x2=60 y2="_s + y + u" grosor=0.2"_s;
    } else if (kind == u"recuadro"_s) {
        // A 40 × 10 mm box with its corner at (10, 10).
        line = u"recuadro    x="_s + x + u" y="_s + y + u" ancho=40 alto=10 grosor=0.3"_s;
    } else {
        const std::optional<QString> file =
            operatorDialogs().openFileName(u"Imagen"_s, ImageFilter, m_document.folder());
        if (!file)
            return;
        const QString relative = asNamedByReport(*file, m_document.folder());
        line = u"imagen      "_s + LayoutDocument::quoted(relative) + u" x="_s + x + u" y="_s + y +
               u" ancho=20 alto=20"_s;
    }
    QString why;
    // Ordinary items pass false here, while formula declarations and backgrounds pass true.
    const int item = m_document.addLine(line, false, &why);
    if (item < 0) {
        showStatus(why);
        return;
    }
    m_canvas->setSelection({item});
    m_canvas->setFocus();
}

// Adds a scanned cheque as an image at the cheque's corner, marked solo_vista so it shows on
// screen only. Its size in millimetres is worked out from the scan's pixels and the resolution the
// user confirms.
void DesignerWindow::addBackground()
{
    if (!m_document.isOpen())
        return;
    const std::optional<QString> file =
        operatorDialogs().openFileName(u"Cheque escaneado"_s, ImageFilter, m_document.folder());
    if (!file)
        return;
    const QImage scan(*file);
    if (scan.isNull()) {
        operatorDialogs().messageBox(u"No se puede leer la imagen \""_s + *file + u"\"."_s,
                                     MsgStyle::Exclamation, Titulo);
        return;
    }
    // Dots per metre times 0.0254 gives dots per inch: 11811 gives 300. A stored value of 30 or
    // less, including 0 from a file that records no resolution, is replaced by a suggested 300.
    const int stored = qRound(scan.dotsPerMeterX() * 0.0254);
    const std::optional<QString> answer =
        operatorDialogs().inputBox(u"Resolución del escaneo, en puntos por pulgada:"_s, Titulo,
                                   QString::number(stored > 30 ? stored : 300));
    if (!answer)
        return;
    const std::optional<double> dpi = millimetres(*answer);
    if (!dpi || *dpi <= 0) {
        showStatus(u"La resolución debe ser un número mayor que cero."_s);
        return;
    }
    const QSizeF cheque = m_document.layout().cheque;
    // Millimetres are pixels ÷ dpi × 25.4, so 2000 × 900 px at 300 dpi gives 169.33 × 76.2 mm.
    QSizeF size(scan.width() / *dpi * 25.4, scan.height() / *dpi * 25.4);
    QString note;
    if (size.width() > cheque.width() || size.height() > cheque.height()) {
        // The engine keeps every item inside the cheque: a larger scan is shown at the cheque's size.
        size.scale(cheque, Qt::KeepAspectRatio);
        note = u" La imagen es más grande que el cheque: se muestra reducida."_s;
    }
    const QString relative = asNamedByReport(*file, m_document.folder());
    QString why;
    const int item =
        m_document.addLine(u"imagen      "_s + LayoutDocument::quoted(relative) + u" x=0 y=0 ancho="_s +
                               LayoutDocument::number(size.width()) + u" alto="_s +
                               LayoutDocument::number(size.height()) + u" solo_vista=si"_s,
                           true, &why);
    showStatus(item < 0 ? why : u"Fondo agregado: se ve en pantalla y nunca se imprime."_s + note);
}

void DesignerWindow::askChequeSize()
{
    if (!m_document.isOpen())
        return;
    const ReportLayout& layout = m_document.layout();
    const std::optional<QString> answer =
        operatorDialogs().inputBox(u"Medidas del cheque en milímetros, ancho x alto:"_s, Titulo,
                                   LayoutDocument::number(layout.cheque.width()) + u" x "_s +
                                       LayoutDocument::number(layout.cheque.height()));
    if (!answer)
        return;
    // Splits on "x" in either case, so "170 X 76" works. Anything but exactly two parts, or a part
    // millimetres() rejects, gives the hint below.
    const QStringList parts = answer->split(u'x', Qt::SkipEmptyParts, Qt::CaseInsensitive);
    const std::optional<double> width = parts.size() == 2 ? millimetres(parts.at(0)) : std::nullopt;
    const std::optional<double> height = parts.size() == 2 ? millimetres(parts.at(1)) : std::nullopt;
    if (!width || !height) {
        showStatus(u"Escriba las medidas como 170 x 76."_s);
        return;
    }
    const QList<QPair<QString, QString>> size{{u"ancho"_s, LayoutDocument::number(*width)},
                                              {u"alto"_s, LayoutDocument::number(*height)}};
    QString why;
    // A sheet of one cheque keeps the cheque's size; a sheet of several stays as it is.
    const bool oneToASheet = layout.perSheet == 1 && layout.sheet == layout.cheque;
    if (oneToASheet && *width >= layout.cheque.width() && *height >= layout.cheque.height()
            ? !m_document.setStatementOption(u"hoja"_s, size, u"Medidas de la hoja"_s, &why) ||
                  !m_document.setStatementOption(u"cheque"_s, size, u"Medidas del cheque"_s, &why)
            : !m_document.setStatementOption(u"cheque"_s, size, u"Medidas del cheque"_s, &why) ||
                  (oneToASheet &&
                   !m_document.setStatementOption(u"hoja"_s, size, u"Medidas de la hoja"_s, &why))) {
        showStatus(why);
        return;
    }
    // Refits the view so the new cheque size is seen whole.
    zoomToFit();
}

void DesignerWindow::alignSelection(bool horizontal)
{
    // The first selected item is the reference: each of the others is moved so its left edge, or
    // its top edge, matches the reference's. For example, a reference left of 10 and another item
    // at 25 give a delta of (-15, 0). Each item is clamped and moved on its own, so each move is
    // its own change.
    const QList<int> selection = m_canvas->selection();
    if (selection.size() < 2)
        return;
    const LayoutItem& first = m_document.layout().items.at(static_cast<std::size_t>(selection.first()));
    const QRectF target = LayoutDocument::extent(first);
    QString why;
    for (const int item : selection.mid(1)) {
        const QRectF box =
            LayoutDocument::extent(m_document.layout().items.at(static_cast<std::size_t>(item)));
        const QPointF delta =
            horizontal ? QPointF(target.left() - box.left(), 0) : QPointF(0, target.top() - box.top());
        if (!m_document.moveItems({item}, m_document.clampMove({item}, delta), 0, &why))
            showStatus(why);
    }
}

// Sorts the selection by its left or top edges and keeps the first and last items where they are.
// The inner items are moved so their edges are equally spaced. The spacing is between edges, not
// between gaps. Starts of 10, 13 and 40 give a step of 15, so the middle item moves by 12 to 25.
void DesignerWindow::distributeSelection(bool horizontal)
{
    QList<int> selection = m_canvas->selection();
    if (selection.size() < 3)
        return;
    auto start = [&](int item) {
        const QRectF box =
            LayoutDocument::extent(m_document.layout().items.at(static_cast<std::size_t>(item)));
        return horizontal ? box.left() : box.top();
    };
    std::sort(selection.begin(), selection.end(), [&](int a, int b) { return start(a) < start(b); });
    const double from = start(selection.first());
    // Divides by size - 1, which is at least 2 because of the check above.
    const double step = (start(selection.last()) - from) / (selection.size() - 1);
    QString why;
    for (int i = 1; i + 1 < selection.size(); ++i) {
        const double delta = from + i * step - start(selection.at(i));
        const QPointF move = horizontal ? QPointF(delta, 0) : QPointF(0, delta);
        if (!m_document.moveItems({selection.at(i)}, move, 0, &why))
            showStatus(why);
    }
}

// The folder of the calibration file the program reads, handed to PrinterCalibration::forPrinter.
QString DesignerWindow::calibrationFolder() const
{
    // The program reads the printers' calibration where it keeps its own files.
    return QFileInfo(ProgramInfo::readablePath(QString::fromUtf16(PrinterCalibration::FileName))).path();
}

bool DesignerWindow::printTest(const QString& printer, const QString& pdf)
{
    if (!m_document.isOpen())
        return false;
    try {
        // As the program prints: the file as saved would read, one cheque at the first position.
        const ReportLayout& layout = m_document.layout();
        // A single row builds a page with one cheque, and the in-memory layout is used, so unsaved
        // edits are printed too.
        const PageModel model = PageBuilder(layout, RegionalSettings::current()).build({m_row});
        const QString title = QFileInfo(m_document.path()).completeBaseName() + u" (prueba)"_s;
        // A non-empty pdf path chooses the PDF output and the calibration stored under "PDF";
        // otherwise the chosen printer is used with its own calibration.
        if (!pdf.isEmpty()) {
            ReportOutput::toPdf(model, pdf, PrinterCalibration::forPrinter(calibrationFolder(), u"PDF"_s),
                                title);
            showStatus(u"Prueba escrita en \""_s + pdf + u"\"."_s);
        } else {
            const QString name = ReportOutput::printerName(printer);
            ReportOutput::toPrinter(model, name, PrinterCalibration::forPrinter(calibrationFolder(), name),
                                    title);
            showStatus(u"Prueba enviada a la impresora \""_s + name + u"\"."_s);
        }
        return true;
    } catch (const RuntimeError& error) {
        operatorDialogs().messageBox(error.description(), MsgStyle::Exclamation, Titulo);
        showStatus(error.description());
        return false;
    }
}

bool DesignerWindow::calibrate(const QString& printer)
{
    try {
        const QString name = ReportOutput::printerName(printer);
        const ReportLayout grid = LayoutParser::parseFile(ProgramInfo::programFolder() + CalibrationReport);
        // One default row per position on the sheet, so the grid fills every cheque position.
        const PageModel model = PageBuilder(grid, RegionalSettings::current())
                                    .build(std::vector<ReportRow>(static_cast<std::size_t>(grid.perSheet)));
        // The grid shows how the printer stands with no correction at all.
        ReportOutput::toPrinter(model, name, PrinterCalibration(), u"Calibración"_s);
        // Both answers are asked before either is parsed, so a bad first answer is reported only
        // after the second. Cancelling either one returns without writing anything.
        const std::optional<QString> across = operatorDialogs().inputBox(
            u"Se imprimió la cuadrícula en \""_s + name +
                u"\". Superponga un cheque y mida cuánto hay que correr la impresión hacia la derecha, en "
                u"milímetros (negativo: hacia la izquierda):"_s,
            Titulo, u"0"_s);
        if (!across)
            return false;
        const std::optional<QString> down = operatorDialogs().inputBox(
            u"Cuánto hay que correr la impresión hacia abajo, en milímetros (negativo: hacia arriba):"_s,
            Titulo, u"0"_s);
        if (!down)
            return false;
        const std::optional<double> x = millimetres(*across);
        const std::optional<double> y = millimetres(*down);
        if (!x || !y) {
            operatorDialogs().messageBox(
                u"Los corrimientos deben ser números de milímetros, como 1.5 o -0.8."_s,
                MsgStyle::Exclamation, Titulo);
            return false;
        }
        // The file the program reads now, with this printer's line, where it will read it from now on.
        const QString file = QString::fromUtf16(PrinterCalibration::FileName);
        const QString path = ProgramInfo::writablePath(file);
        QString why;
        // The readable file and the writable path can differ; the written file then becomes the
        // one the program reads from then on.
        if (!CalibrationFile::write(ProgramInfo::readablePath(file), path, name, *x, *y, &why)) {
            operatorDialogs().messageBox(why, MsgStyle::Exclamation, Titulo);
            return false;
        }
        showStatus(u"Calibración de \""_s + name + u"\" guardada en \""_s + path + u"\"."_s);
        return true;
    } catch (const RuntimeError& error) {
        operatorDialogs().messageBox(error.description(), MsgStyle::Exclamation, Titulo);
        showStatus(error.description());
        return false;
    }
}

void DesignerWindow::askPrintTest()
{
    // Cancelling the printer choice does nothing.
    const std::optional<QString> printer = operatorDialogs().choosePrinter(QString());
    if (printer)
        printTest(*printer);
}

void DesignerWindow::askPdfTest()
{
    // Built from the report's folder and base name, so /r/BANCO.rpt suggests /r/BANCO_prueba.pdf.
    const QString suggested =
        m_document.folder() + u'/' + QFileInfo(m_document.path()).completeBaseName() + u"_prueba.pdf"_s;
    const std::optional<QString> pdf =
        operatorDialogs().inputBox(u"Archivo PDF de la prueba:"_s, Titulo, suggested);
    if (pdf && !pdf->trimmed().isEmpty())
        printTest(QString(), pdf->trimmed());
}

void DesignerWindow::askCalibration()
{
    const std::optional<QString> printer = operatorDialogs().choosePrinter(QString());
    if (printer)
        calibrate(*printer);
}

void DesignerWindow::chooseSampleRow()
{
    // Returns the preview to the built-in sample, which is also the row used at start-up.
    m_row = SampleCheque::row();
    m_canvas->setRow(m_row);
}

void DesignerWindow::chooseDatabaseRow()
{
    const std::optional<QString> parametros =
        operatorDialogs().inputBox(u"Base de la tabla de impresión, como la cadena de parámetros del sistema "
                                   u"(@Server=...; @DbName=...; @Usuario=...; @Password=...):"_s,
                                   Titulo, m_parametros);
    if (!parametros || parametros->trimmed().isEmpty())
        return;
    // Kept before the read, so the next prompt offers it again even if the read fails.
    m_parametros = *parametros;
    QString why;
    const std::vector<ReportRow> rows = PrintTableRows::read(*parametros, &why);
    if (rows.empty()) {
        // An empty reason together with no rows means the table was read and is empty.
        operatorDialogs().messageBox(why.isEmpty() ? u"La tabla "_s + ReportColumns::Table + u" está vacía."_s
                                                   : why,
                                     MsgStyle::Exclamation, Titulo);
        return;
    }
    const std::optional<QString> which = operatorDialogs().inputBox(
        u"Fila de "_s + ReportColumns::Table + u" (1 a "_s + QString::number(rows.size()) + u"):"_s, Titulo,
        u"1"_s);
    if (!which)
        return;
    bool ok = false;
    // Numbers count from 1: "3" picks rows[2]. Text that is not a number, or a number out of
    // range, only reaches the status bar.
    const int row = which->trimmed().toInt(&ok);
    if (!ok || row < 1 || row > static_cast<int>(rows.size())) {
        showStatus(u"No hay una fila "_s + which->trimmed() + u" en "_s + ReportColumns::Table + u"."_s);
        return;
    }
    m_row = rows.at(static_cast<std::size_t>(row - 1));
    m_canvas->setRow(m_row);
    const QString overflow = m_canvas->overflowMessage();
    // Reports the row's NOMBRE value, unless a text no longer fits with the new data, in which
    // case that takes its place.
    showStatus(overflow.isEmpty()
                   ? u"Fila "_s + QString::number(row) + u" de "_s + ReportColumns::Table + u": "_s +
                         m_row.value(ReportColumns::indexOf(u"NOMBRE"_s)).toString() + u"."_s
                   : overflow);
}
