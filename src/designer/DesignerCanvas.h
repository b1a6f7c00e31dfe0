#pragma once

#include "designer/PreviewPage.h"
#include "report/PagePainter.h"
#include "report/ReportDatabase.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class LayoutDocument;

/// The sheet of a report at true scale: the engine's own page for the layout and a row, painted by the
/// engine's painter, under the designer's guides (rulers in millimetres, the cheque at each position,
/// the selection and its handles, texts that do not fit outlined in red). Items are selected with the
/// mouse (click, Ctrl+click, rubber band) or Tab, moved by dragging (0.5 mm steps, Alt free) or the
/// arrows (0.1 mm, Shift 1 mm), resized by their handles and deleted with Supr.
class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit DesignerCanvas(LayoutDocument& document, QWidget* parent = nullptr);

    /// The row every position shows.
    void setRow(const ReportRow& row);

    /// 1 is real size on the screen's physical resolution.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    /// The zoom at which the whole sheet fits `viewport`.
    double fitZoom(const QSize& viewport) const;
    double pixelsPerMm() const;

    /// Guides off leaves only what the engine draws (a picture to compare with a printed page).
    void setShowGuides(bool show);
    void setShowBackground(bool show);

    /// The widget point of a sheet point in millimetres, and back.
    QPointF toWidget(QPointF sheetMm) const;
    QPointF toSheet(QPointF widget) const;
    /// The widget point of a point of the cheque at `position` (0 first) of the sheet.
    QPointF chequeToWidget(QPointF chequeMm, int position = 0) const;
    /// The sheet's rectangle in the widget.
    QRect sheetRect() const;
    /// The engine's page for the layout and the row at the canvas's resolution, guides aside: the
    /// whole sheet, or the `part` of it (widget coordinates) the screen shows.
    QImage sheetPicture(const QRect& part = {});

    const QList<int>& selection() const { return m_selection; }
    void setSelection(const QList<int>& items);
    const PreviewPage& preview() const { return m_preview; }
    /// The texts that do not fit, for the status bar; empty when all fit.
    QString overflowMessage() const;
    /// The layout lines of the items whose text does not fit, each once.
    QList<int> overflowLines() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged();
    /// A sentence for the status bar (why a move was refused, a text that does not fit).
    void message(const QString& text);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Handle
    {
        None,
        Start,
        End,
        Corner
    };

    void documentChanged();
    void rebuild();
    /// The item under a widget point (previews-only backgrounds are not picked by the mouse), -1 for
    /// none; `position` gets the cheque position it was found in.
    int itemAt(QPointF widget, int* position) const;
    /// The cheque position whose outline holds a widget point, or the nearest.
    int positionAt(QPointF widget) const;
    /// The item's extent in millimetres from the cheque's corner.
    QRectF extent(int item) const;
    /// The handle of the single selected item under a widget point.
    Handle handleAt(QPointF widget) const;
    QList<QPointF> handles(int item) const;
    void dragHandle(QPointF chequeMm);
    void nudge(QPointF deltaMm);
    void report(const QString& why);
    double snap(double mm, bool free) const;
    QRectF widgetRect(const QRectF& chequeMm, int position) const;

    LayoutDocument& m_document;
    ReportRow m_row;
    PreviewPage m_preview;
    PagePainter m_painter;
    double m_zoom = 1.0;
    bool m_guides = true;
    bool m_background = true;
    QList<int> m_selection;

    /// The drag under way: what, from where (millimetres of the cheque), how far it has gone.
    enum class Drag
    {
        None,
        Move,
        Handle,
        Band
    };
    Drag m_drag = Drag::None;
    Handle m_handle = Handle::None;
    int m_dragPosition = 0;
    QPointF m_pressMm;
    QPointF m_anchorMm;
    QPointF m_applied;
    QPointF m_bandStart;
    QPointF m_bandEnd;
    int m_serial = 0;
};
