#pragma once

#include "designer/LayoutDocument.h"
#include "report/ReportDatabase.h"

#include <QMainWindow>

class DesignerCanvas;
class PropertyPanel;
class QAction;
class QLabel;
class QScrollArea;

/// The window of talonex-disenador: the canvas of the cheque, the panel of the selected item's keys,
/// the menus (file, edit, insert, view, test print and printer calibration) and the status bar that
/// says why a change was refused or which text does not fit.
class DesignerWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit DesignerWindow(QWidget* parent = nullptr);
    ~DesignerWindow() override;

    /// Opens `path`; a file that does not exist starts a new report to be saved there. False when the
    /// parser refuses the file (the operator has been shown why and the offending line).
    bool openFile(const QString& path);
    /// Saves to the document's file; false (the operator told why) when it was not saved.
    bool save();

    LayoutDocument& document() { return m_document; }
    DesignerCanvas* canvas() const { return m_canvas; }
    PropertyPanel* panel() const { return m_panel; }
    QString statusText() const;

    /// The zoom at which the sheet fits the visible area.
    void zoomToFit();

    /// Prints one sheet with the sample row (or the chosen database row) through the engine:
    /// `printer` with its calibration, or, `pdf` not empty, that PDF file. False (told why) on failure.
    bool printTest(const QString& printer, const QString& pdf = {});
    /// Prints the calibration grid on `printer` with no calibration, asks the two offsets measured on
    /// paper and writes them to the printers' calibration file.
    bool calibrate(const QString& printer);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void updateTitle();
    void showStatus(const QString& text);
    bool confirmClose();
    void openAsked();
    void newAsked();
    void addItem(const QString& kind);
    void addBackground();
    void askChequeSize();
    void alignSelection(bool horizontal);
    void distributeSelection(bool horizontal);
    void askPrintTest();
    void askPdfTest();
    void askCalibration();
    void chooseSampleRow();
    void chooseDatabaseRow();
    QString calibrationFolder() const;

    LayoutDocument m_document;
    DesignerCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    PropertyPanel* m_panel = nullptr;
    QLabel* m_status = nullptr;
    ReportRow m_row;
    /// The parameter string of the last database a row was read from.
    QString m_parametros;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
};
