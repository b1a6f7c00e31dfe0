/*
 * Widget that draws the cheque layout and lets the user select, move, resize, nudge and delete its
 * items. It keeps a PreviewPage, built from the document's layout and the current row and rebuilt
 * whenever either changes; painting draws a picture of that page and then the guides, overflow
 * marks, selection, handles, band and rulers. A mouse press chooses a drag mode (handle, move or
 * band) that later move and release events carry out. Edits go through the LayoutDocument, whose
 * changed signal reaches documentChanged to rebuild and trim the selection. Points go from widget
 * pixels to sheet millimetres, then to each cheque position through the layout's origin.
 */
#include "designer/DesignerCanvas.h"

#include "designer/LayoutDocument.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The rulers' width and the grey gap between them and the sheet, in pixels.
constexpr int RulerSize = 22;
constexpr int Gap = 12;
// Within this many pixels a click takes a thin line or a handle.
constexpr double PickPixels = 4.0;
// Dragged positions and handles round to multiples of this unless Alt is held.
constexpr double SnapMm = 0.5;
// Arrow keys move by FineStepMm, or by StepMm with Shift.
constexpr double FineStepMm = 0.1;
constexpr double StepMm = 1.0;
// Resizing never makes a width or height smaller than this.
constexpr double SmallestMm = 1.0;

const QColor SelectionColour(0x1e, 0x64, 0xc8);
const QColor OverflowColour(0xd0, 0x10, 0x10);

} // namespace

DesignerCanvas::DesignerCanvas(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(u"lienzo"_s);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_document, &LayoutDocument::changed, this, &DesignerCanvas::documentChanged);
    // Built here so the first paint already has a preview; the changed connection above keeps it
    // current.
    rebuild();
}

void DesignerCanvas::setRow(const ReportRow& row)
{
    m_row = row;
    rebuild();
    update();
    Q_EMIT message(overflowMessage());
}

double DesignerCanvas::pixelsPerMm() const
{
    // When the device reports no physical resolution, 96 dpi is assumed. At zoom 1 and 96 dpi one
    // millimetre is 96 / 25.4 ≈ 3.78 pixels.
    const int dpi = physicalDpiX() > 0 ? physicalDpiX() : 96;
    return m_zoom * dpi / 25.4;
}

void DesignerCanvas::setZoom(double zoom)
{
    zoom = std::clamp(zoom, 0.1, 16.0);
    // A zoom that differs by less than 1e-9 counts as unchanged, so no resize or signal follows.
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    m_zoom = zoom;
    // sizeHint depends on pixelsPerMm, so the widget grows or shrinks with the zoom.
    resize(sizeHint());
    updateGeometry();
    update();
    Q_EMIT zoomChanged(m_zoom);
}

double DesignerCanvas::fitZoom(const QSize& viewport) const
{
    const QSizeF sheet = m_document.layout().sheet;
    if (sheet.isEmpty())
        return 1.0;
    // Dividing out the current zoom gives pixels per mm at zoom 1, so the result is an absolute
    // zoom. E.g. a viewport 800 wide, a 210 mm sheet at 96 dpi: (800 − 22 − 24) / (210 × 3.78) ≈
    // 0.95.
    const double perMmAtOne = pixelsPerMm() / m_zoom;
    const double across = (viewport.width() - RulerSize - 2 * Gap) / (sheet.width() * perMmAtOne);
    const double down = (viewport.height() - RulerSize - 2 * Gap) / (sheet.height() * perMmAtOne);
    // The smaller factor makes the whole sheet fit in both directions; 0.1 matches setZoom's lower
    // bound.
    return std::max(0.1, std::min(across, down));
}

void DesignerCanvas::setShowGuides(bool show)
{
    m_guides = show;
    update();
}

void DesignerCanvas::setShowBackground(bool show)
{
    m_background = show;
    update();
}

QSize DesignerCanvas::sizeHint() const
{
    const QSizeF sheet = m_document.layout().sheet * pixelsPerMm();
    // One ruler, a gap on each side of the sheet, and the sheet rounded up so its last partial
    // pixel stays inside the widget.
    return {RulerSize + 2 * Gap + static_cast<int>(std::ceil(sheet.width())),
            RulerSize + 2 * Gap + static_cast<int>(std::ceil(sheet.height()))};
}

QRect DesignerCanvas::sheetRect() const
{
    const QSizeF sheet = m_document.layout().sheet * pixelsPerMm();
    return {RulerSize + Gap, RulerSize + Gap, static_cast<int>(std::ceil(sheet.width())),
            static_cast<int>(std::ceil(sheet.height()))};
}

QPointF DesignerCanvas::toWidget(QPointF sheetMm) const
{
    return QPointF(sheetRect().topLeft()) + sheetMm * pixelsPerMm();
}

// Inverse of toWidget: widget pixels back to sheet millimetres.
QPointF DesignerCanvas::toSheet(QPointF widget) const
{
    return (widget - QPointF(sheetRect().topLeft())) / pixelsPerMm();
}

QPointF DesignerCanvas::chequeToWidget(QPointF chequeMm, int position) const
{
    // Cheque coordinates are relative to the cheque at `position`; the layout's origin gives that
    // cheque's corner on the sheet.
    return toWidget(m_document.layout().origin(position) + chequeMm);
}

QRectF DesignerCanvas::widgetRect(const QRectF& chequeMm, int position) const
{
    return {chequeToWidget(chequeMm.topLeft(), position), chequeToWidget(chequeMm.bottomRight(), position)};
}

void DesignerCanvas::setSelection(const QList<int>& items)
{
    QList<int> selection;
    for (const int item : items) {
        // Indexes out of range and repeated ones are dropped, keeping the first order; the signal
        // is sent only when the cleaned list differs.
        if (item >= 0 && item < static_cast<int>(m_document.layout().items.size()) &&
            !selection.contains(item))
            selection.append(item);
    }
    if (selection == m_selection)
        return;
    m_selection = selection;
    update();
    Q_EMIT selectionChanged();
}

QList<int> DesignerCanvas::overflowLines() const
{
    // Every position shows the same row: each item once.
    QList<int> lines;
    for (const TextOverflow& overflow : m_preview.overflows) {
        if (!lines.contains(overflow.line))
            lines.append(overflow.line);
    }
    return lines;
}

QString DesignerCanvas::overflowMessage() const
{
    if (!m_preview.error.isEmpty())
        return m_preview.error;
    if (m_preview.overflows.empty())
        return {};
    // The first overflow's message stands for all of them and the others are counted: with three
    // distinct lines it gains "(y otros 2 textos que no caben)".
    QString text = m_preview.overflows.front().message;
    const QList<int> lines = overflowLines();
    if (lines.size() > 1)
        text += u" (y otros "_s + QString::number(lines.size() - 1) + u" textos que no caben)"_s;
    return text;
}

void DesignerCanvas::documentChanged()
{
    const int count = static_cast<int>(m_document.layout().items.size());
    QList<int> kept;
    for (const int item : m_selection) {
        // Only indexes at or past the new item count are dropped; an index below it stays
        // selected.
        if (item < count)
            kept.append(item);
    }
    rebuild();
    if (kept != m_selection) {
        m_selection = kept;
        Q_EMIT selectionChanged();
    }
    // Resizes only when the sheet size changed, not on every edit.
    if (size() != sizeHint())
        resize(sizeHint());
    update();
    Q_EMIT message(overflowMessage());
}

void DesignerCanvas::rebuild()
{
    if (!m_document.isOpen()) {
        // With no document open the preview is emptied; painting returns before using it.
        m_preview = PreviewPage();
        return;
    }
    m_preview = PreviewPage::build(m_document.layout(), m_row);
}

QRectF DesignerCanvas::extent(int index) const
{
    return LayoutDocument::extent(m_document.layout().items.at(static_cast<std::size_t>(index)));
}

// Returns the position whose cheque contains the point, otherwise the one whose vertical centre is
// nearest, so a point between cheques still maps to one. With no positions it returns 0.
int DesignerCanvas::positionAt(QPointF widget) const
{
    const ReportLayout& layout = m_document.layout();
    const QPointF mm = toSheet(widget);
    int best = 0;
    double distance = 1e300;
    for (int p = 0; p < layout.perSheet; ++p) {
        const QRectF cheque(layout.origin(p), layout.cheque);
        if (cheque.contains(mm))
            return p;
        const double d = std::abs(mm.y() - cheque.center().y());
        if (d < distance) {
            distance = d;
            best = p;
        }
    }
    return best;
}

// Positions are tried in order and, within each, items from last to first; the first hit wins and
// its position goes to `position` when given. Items marked previewOnly cannot be picked.
int DesignerCanvas::itemAt(QPointF widget, int* position) const
{
    const ReportLayout& layout = m_document.layout();
    // The slack is PickPixels in millimetres, so picking stays 4 pixels wide at any zoom.
    const double slack = PickPixels / pixelsPerMm();
    for (int p = 0; p < layout.perSheet; ++p) {
        const QPointF mm = toSheet(widget) - layout.origin(p);
        // The last item is drawn on top: it is picked first.
        for (int i = static_cast<int>(layout.items.size()) - 1; i >= 0; --i) {
            const LayoutItem& item = layout.items[static_cast<std::size_t>(i)];
            if (item.previewOnly)
                continue;
            bool hit = false;
            if (item.kind == LayoutItem::Kind::Line) {
                const QLineF line(item.x, item.y, item.x2, item.y2);
                const QPointF along = line.p2() - line.p1();
                const double length2 = QPointF::dotProduct(along, along);
                // Projection of the point onto the segment, clamped to its ends; a zero-length
                // line uses its start. E.g. a line from (0,0) to (10,0) and the point (15,1) give
                // t = 1 and nearest (10,0).
                const double t =
                    length2 > 0 ? std::clamp(QPointF::dotProduct(mm - line.p1(), along) / length2, 0.0, 1.0)
                                : 0.0;
                const QPointF nearest = line.p1() + t * along;
                // Half the pen width widens the hit area of thick lines.
                hit = QLineF(nearest, mm).length() <= slack + item.pen / 2;
            } else if (item.kind == LayoutItem::Kind::Box) {
                const QRectF box = extent(i);
                // A box is hit only near its border, inside the outline grown by the slack but
                // outside it shrunk by the slack, so a click in its middle reaches the items
                // within it.
                hit = box.adjusted(-slack, -slack, slack, slack).contains(mm) &&
                      !box.adjusted(slack, slack, -slack, -slack).contains(mm);
            } else {
                // Any other item is hit anywhere within its extent plus the slack.
                hit = extent(i).adjusted(-slack, -slack, slack, slack).contains(mm);
            }
            if (hit) {
                if (position)
                    *position = p;
                return i;
            }
        }
    }
    return -1;
}

QList<QPointF> DesignerCanvas::handles(int index) const
{
    const LayoutItem& item = m_document.layout().items.at(static_cast<std::size_t>(index));
    // Lines have a handle at each end; texts one at the middle of the right edge, which changes
    // only the width; other items one at the bottom-right corner.
    if (item.kind == LayoutItem::Kind::Line)
        return {QPointF(item.x, item.y), QPointF(item.x2, item.y2)};
    if (item.isText())
        return {QPointF(item.x + item.width, item.y + item.height / 2)};
    return {QPointF(item.x + item.width, item.y + item.height)};
}

DesignerCanvas::Handle DesignerCanvas::handleAt(QPointF widget) const
{
    // Handles exist only while exactly one item is selected.
    if (m_selection.size() != 1)
        return Handle::None;
    const int item = m_selection.first();
    const LayoutItem& layoutItem = m_document.layout().items.at(static_cast<std::size_t>(item));
    const QList<QPointF> points = handles(item);
    for (int p = 0; p < m_document.layout().perSheet; ++p) {
        for (int i = 0; i < points.size(); ++i) {
            // Each position shows the same item, so its handles are tried at every position, one
            // pixel more generously than items.
            if (QLineF(chequeToWidget(points.at(i), p), widget).length() <= PickPixels + 1) {
                if (layoutItem.kind == LayoutItem::Kind::Line)
                    return i == 0 ? Handle::Start : Handle::End;
                return layoutItem.isText() ? Handle::End : Handle::Corner;
            }
        }
    }
    return Handle::None;
}

double DesignerCanvas::snap(double mm, bool free) const
{
    // E.g. 12.26 mm becomes 12.5 and 12.24 becomes 12.0.
    return free ? mm : std::round(mm / SnapMm) * SnapMm;
}

void DesignerCanvas::report(const QString& why)
{
    Q_EMIT message(why);
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_document.isOpen()) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    // The serial stays within 1 to 1000000, never 0; every edit of this drag passes it to the
    // document, while nudges pass 0.
    m_serial = (m_serial + 1) % 1000000 + 1;
    // A handle takes priority over the item beneath it.
    m_handle = handleAt(at);
    if (m_handle != Handle::None) {
        m_drag = Drag::Handle;
        m_dragPosition = positionAt(at);
        return;
    }
    int position = 0;
    const int item = itemAt(at, &position);
    if (item < 0) {
        // Without Ctrl a click on empty space clears the selection; with Ctrl the band adds to it.
        if (!(event->modifiers() & Qt::ControlModifier))
            setSelection({});
        m_drag = Drag::Band;
        m_bandStart = at;
        m_bandEnd = at;
        return;
    }
    // Ctrl+click toggles the item and starts no drag.
    if (event->modifiers() & Qt::ControlModifier) {
        QList<int> selection = m_selection;
        if (selection.contains(item))
            selection.removeAll(item);
        else
            selection.append(item);
        setSelection(selection);
        m_drag = Drag::None;
        return;
    }
    // Pressing an item that is already selected keeps the whole selection, so all of it moves
    // together.
    if (!m_selection.contains(item))
        setSelection({item});
    const LayoutItem& pressed = m_document.layout().items.at(static_cast<std::size_t>(item));
    m_drag = Drag::Move;
    m_dragPosition = position;
    m_pressMm = toSheet(at) - m_document.layout().origin(position);
    m_anchorMm = QPointF(pressed.x, pressed.y);
    // m_applied sums the steps the document has accepted, so each move event sends only the
    // difference from them.
    m_applied = QPointF();
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const bool free = event->modifiers() & Qt::AltModifier;
    const QPointF mm = toSheet(at) - m_document.layout().origin(m_dragPosition);
    switch (m_drag) {
    case Drag::Move: {
        const QPointF raw = mm - m_pressMm;
        // The pressed item's corner lands on the 0.5 mm grid; the others keep their distance to it.
        const QPointF target(snap(m_anchorMm.x() + raw.x(), free), snap(m_anchorMm.y() + raw.y(), free));
        // The wanted total offset less what was already applied, shortened by clampMove. E.g.
        // anchor x 10 and the pointer 3.3 mm further: 13.3 snaps to 13.5, a step of 3.5 the first
        // time and 0 after until the snapped target changes.
        const QPointF step = m_document.clampMove(m_selection, target - m_anchorMm - m_applied);
        if (std::abs(step.x()) < 1e-9 && std::abs(step.y()) < 1e-9)
            return;
        QString why;
        // m_applied grows only when the document accepts the step, so a refused step is tried
        // again on the next move.
        if (m_document.moveItems(m_selection, step, m_serial, &why))
            m_applied += step;
        else
            report(why);
        return;
    }
    case Drag::Handle:
        dragHandle(QPointF(snap(mm.x(), free), snap(mm.y(), free)));
        return;
    case Drag::Band: {
        // Only what the band covered or covers now is painted again, not the whole sheet.
        const QRectF before = QRectF(m_bandStart, m_bandEnd).normalized();
        m_bandEnd = at;
        update(before.united(QRectF(m_bandStart, m_bandEnd).normalized())
                   .toAlignedRect()
                   .adjusted(-2, -2, 2, 2));
        return;
    }
    case Drag::None:
        QWidget::mouseMoveEvent(event);
    }
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == Drag::Band) {
        const QRectF band = QRectF(m_bandStart, event->position()).normalized();
        QList<int> selection = event->modifiers() & Qt::ControlModifier ? m_selection : QList<int>();
        // A band under 2 pixels both ways counts as a click and adds nothing; with Ctrl the
        // earlier selection is kept and extended.
        if (band.width() > 2 || band.height() > 2) {
            const ReportLayout& layout = m_document.layout();
            for (int p = 0; p < layout.perSheet; ++p) {
                for (int i = 0; i < static_cast<int>(layout.items.size()); ++i) {
                    // An item is taken when the band touches its extent at any cheque position.
                    if (!layout.items[static_cast<std::size_t>(i)].previewOnly &&
                        band.intersects(widgetRect(extent(i), p)) && !selection.contains(i))
                        selection.append(i);
                }
            }
        }
        setSelection(selection);
    }
    m_drag = Drag::None;
    m_handle = Handle::None;
    update();
    QWidget::mouseReleaseEvent(event);
}

void DesignerCanvas::dragHandle(QPointF mm)
{
    if (m_selection.size() != 1)
        return;
    const int index = m_selection.first();
    const ReportLayout& layout = m_document.layout();
    const LayoutItem& item = layout.items.at(static_cast<std::size_t>(index));
    // The handle stays inside the cheque, and sizes measured from the item's corner are at least
    // SmallestMm: an item at x 20 with the pointer at 20.4 gets width 1, not 0.4.
    const double x = std::clamp(mm.x(), 0.0, layout.cheque.width());
    const double y = std::clamp(mm.y(), 0.0, layout.cheque.height());
    QList<QPair<QString, QString>> values;
    if (m_handle == Handle::Start)
        values = {{u"x1"_s, LayoutDocument::number(x)}, {u"y1"_s, LayoutDocument::number(y)}};
    else if (m_handle == Handle::End && item.kind == LayoutItem::Kind::Line)
        values = {{u"x2"_s, LayoutDocument::number(x)}, {u"y2"_s, LayoutDocument::number(y)}};
    else if (m_handle == Handle::End)
        values = {{u"ancho"_s, LayoutDocument::number(std::max(SmallestMm, x - item.x))}};
    else
        values = {{u"ancho"_s, LayoutDocument::number(std::max(SmallestMm, x - item.x))},
                  {u"alto"_s, LayoutDocument::number(std::max(SmallestMm, y - item.y))}};
    QString why;
    if (!m_document.setOptions({index}, {values}, u"Cambiar el tamaño"_s, &why, m_serial))
        report(why);
}

void DesignerCanvas::nudge(QPointF deltaMm)
{
    if (m_selection.isEmpty())
        return;
    const QPointF step = m_document.clampMove(m_selection, deltaMm);
    // clampMove gives a null step when the items can go no further that way; the user is told
    // rather than nothing happening.
    if (step.isNull()) {
        report(u"El elemento ya está en el borde del cheque."_s);
        return;
    }
    QString why;
    if (!m_document.moveItems(m_selection, step, 0, &why))
        report(why);
}

void DesignerCanvas::keyPressEvent(QKeyEvent* event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? StepMm : FineStepMm;
    const int count = static_cast<int>(m_document.layout().items.size());
    switch (event->key()) {
    case Qt::Key_Left:
        nudge({-step, 0});
        return;
    case Qt::Key_Right:
        nudge({step, 0});
        return;
    case Qt::Key_Up:
        nudge({0, -step});
        return;
    case Qt::Key_Down:
        nudge({0, step});
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (count == 0)
            return;
        const bool back = event->key() == Qt::Key_Backtab;
        const int current = m_selection.isEmpty() ? (back ? 0 : -1) : m_selection.last();
        // Tab goes to the item after the last selected, Backtab to the one before, wrapping at
        // both ends. With no selection Tab gives 0 and Backtab count − 1; e.g. count 5 going back
        // from 0: ((−1 % 5) + 5) % 5 = 4.
        setSelection({((back ? current - 1 : current + 1) % count + count) % count});
        return;
    }
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        if (m_selection.isEmpty())
            return;
        QString why;
        const QList<int> gone = m_selection;
        // Cleared before deleting, so no index of a removed item stays selected when the document
        // reports the change.
        setSelection({});
        if (!m_document.deleteItems(gone, &why))
            report(why);
        return;
    }
    case Qt::Key_Escape:
        setSelection({});
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool DesignerCanvas::focusNextPrevChild(bool)
{
    // Tab walks through the items of the cheque, not out of the canvas.
    return false;
}

void DesignerCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // One wheel notch of 120 units multiplies the zoom by 1.25; without Ctrl the ignored event
    // goes on to the parent, which can scroll.
    const double steps = event->angleDelta().y() / 120.0;
    setZoom(m_zoom * std::pow(1.25, steps));
    event->accept();
}

QImage DesignerCanvas::sheetPicture(const QRect& part)
{
    // The engine paints on a device whose resolution is the zoom's, as on a printer: fonts in points
    // then come out at their true size, which a widget at its own resolution would not give.
    const QRect sheet = sheetRect();
    // A null part asks for the whole sheet; any other part is cut to the sheet.
    const QRect area = part.isNull() ? sheet : part & sheet;
    const double dotsPerMetre = pixelsPerMm() * 1000.0;
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.setDotsPerMeterX(qRound(dotsPerMetre));
    picture.setDotsPerMeterY(qRound(dotsPerMetre));
    picture.fill(Qt::white);
    if (area.isEmpty())
        return picture;
    QPainter painter(&picture);
    // Only the part asked for is drawn: a whole sheet at a high zoom is many times the screen.
    painter.translate(sheet.topLeft() - area.topLeft());
    // Only the preview's first page is drawn.
    m_painter.paint(painter, m_preview.model.pages.front(), picture.logicalDpiX(), picture.logicalDpiY(),
                    m_background);
    return picture;
}

void DesignerCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Grey surrounds the sheet while guides are shown, white otherwise.
    painter.fillRect(rect(), m_guides ? QColor(0x8a, 0x8d, 0x91) : QColor(Qt::white));
    if (!m_document.isOpen())
        return;
    const QRect sheet = sheetRect();
    const QRect shown = event->rect() & sheet;
    // Only the part of the sheet that needs painting is rendered.
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft(), sheetPicture(shown));
    if (!m_guides)
        return;

    const ReportLayout& layout = m_document.layout();
    const double k = pixelsPerMm();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The cheque at each position of the sheet.
    QPen outline(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    for (int p = 0; p < layout.perSheet; ++p)
        painter.drawRect(widgetRect(QRectF(QPointF(), layout.cheque), p));

    // Texts that do not fit, in every position.
    painter.setPen(QPen(OverflowColour, 2));
    const QList<int> overflowing = overflowLines();
    for (int i = 0; i < static_cast<int>(layout.items.size()); ++i) {
        if (!overflowing.contains(layout.items[static_cast<std::size_t>(i)].line))
            continue;
        for (int p = 0; p < layout.perSheet; ++p)
            painter.drawRect(widgetRect(extent(i), p).adjusted(-1, -1, 1, 1));
    }

    // The selection and, for one item, its handles.
    painter.setPen(QPen(SelectionColour, 1));
    for (const int item : m_selection) {
        for (int p = 0; p < layout.perSheet; ++p) {
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(widgetRect(extent(item), p).adjusted(-2, -2, 2, 2));
            if (m_selection.size() != 1)
                continue;
            painter.setBrush(SelectionColour);
            for (const QPointF& handle : handles(item))
                painter.drawRect(QRectF(chequeToWidget(handle, p) - QPointF(3, 3), QSizeF(6, 6)));
        }
    }
    if (m_drag == Drag::Band) {
        painter.setBrush(QColor(0x1e, 0x64, 0xc8, 40));
        painter.drawRect(QRectF(m_bandStart, m_bandEnd).normalized());
    }

    // Rulers in millimetres along the top and the left, from the sheet's corner.
    painter.setBrush(Qt::NoBrush);
    painter.fillRect(QRect(0, 0, width(), RulerSize), QColor(0xf2, 0xf2, 0xee));
    painter.fillRect(QRect(0, 0, RulerSize, height()), QColor(0xf2, 0xf2, 0xee));
    painter.setPen(Qt::black);
    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);
    // At 3 pixels per mm or more, ticks fall every mm with a label every 10; below that, every 5
    // mm with a label every 50. At zoom 1 and 96 dpi (3.78 px/mm) the fine spacing is used.
    const int label = k >= 3 ? 10 : 50;
    const int tick = k >= 3 ? 1 : 5;
    for (int mm = 0; mm <= static_cast<int>(layout.sheet.width()); mm += tick) {
        const int x = sheet.left() + static_cast<int>(std::lround(mm * k));
        // Labelled ticks span almost the whole ruler, other multiples of 5 are 8 pixels long, the
        // rest 4.
        const int length = mm % label == 0 ? RulerSize - 4 : mm % 5 == 0 ? 8 : 4;
        painter.drawLine(x, RulerSize - length, x, RulerSize - 1);
        if (mm % label == 0)
            painter.drawText(x + 2, 10, QString::number(mm));
    }
    for (int mm = 0; mm <= static_cast<int>(layout.sheet.height()); mm += tick) {
        const int y = sheet.top() + static_cast<int>(std::lround(mm * k));
        const int length = mm % label == 0 ? RulerSize - 4 : mm % 5 == 0 ? 8 : 4;
        painter.drawLine(RulerSize - length, y, RulerSize - 1, y);
        if (mm % label == 0)
            painter.drawText(2, y + 10, QString::number(mm));
    }
}
