/*
 * Edits the selected item's keys, one line edit per key its kind accepts. rebuild makes the boxes
 * for the keys keysFor gives, refresh fills them from the item's line, and take hands a finished
 * edit to the document through setPositional or setOption. Each document change either clears the
 * panel, rebuilds it when the item's key list changed, or only refreshes the values. A refused
 * value is reported through message and the box gets the document's value back.
 */
#include "designer/PropertyPanel.h"

#include "designer/LayoutDocument.h"
#include "report/LayoutLine.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The box of an item's first value (the text, the column, the image file).
const QString Valor = u"valor"_s;

// The panel's title for an item: its kind, with the name for fields and formulas, and a background
// image told apart by previewOnly.
QString kindName(const LayoutItem& item)
{
    switch (item.kind) {
    case LayoutItem::Kind::Field:
        return u"Campo "_s + item.name;
    case LayoutItem::Kind::Formula:
        return u"Fórmula @"_s + item.name;
    case LayoutItem::Kind::Text:
        return u"Texto"_s;
    case LayoutItem::Kind::Line:
        return u"Línea"_s;
    case LayoutItem::Kind::Box:
        return u"Recuadro"_s;
    case LayoutItem::Kind::Image:
        return item.previewOnly ? u"Fondo (sólo en pantalla)"_s : u"Imagen"_s;
    }
    return {};
}

// Tooltip and placeholder of a key's box; keys absent from the map, such as x1 and y1, get an
// empty text.
QString hint(const QString& key)
{
    static const QMap<QString, QString> hints{
        {Valor, u"el texto, el campo de la tabla o el archivo de la imagen"_s},
        {u"x"_s, u"mm desde el borde izquierdo del cheque"_s},
        {u"y"_s, u"mm desde el borde superior del cheque"_s},
        {u"ancho"_s, u"mm; sin valor, hasta el borde derecho"_s},
        {u"alto"_s, u"mm"_s},
        {u"alineacion"_s, u"izquierda, derecha o centro"_s},
        {u"relleno"_s, u"caracteres que llenan el espacio libre (por ejemplo *)"_s},
        {u"mayusculas"_s, u"si o no"_s},
        {u"nombre"_s, u"tipo de letra"_s},
        {u"tamano"_s, u"puntos"_s},
        {u"negrita"_s, u"si o no"_s},
        {u"cursiva"_s, u"si o no"_s},
        {u"lineas"_s, u"cuántas líneas puede ocupar el texto"_s},
        {u"x2"_s, u"mm: comienzo de la segunda línea"_s},
        {u"y2"_s, u"mm: altura de la segunda línea"_s},
        {u"ancho2"_s, u"mm: ancho de la segunda línea"_s},
        {u"interlineado"_s, u"mm entre líneas"_s},
        {u"parte"_s, u"dia, mes, mes_numero, anio o completa"_s},
        {u"digitos"_s, u"cifras, con ceros a la izquierda"_s},
        {u"grosor"_s, u"mm"_s},
        {u"solo_vista"_s, u"si: sólo en pantalla, nunca se imprime"_s},
    };
    return hints.value(key);
}

} // namespace

// Builds the title and an empty form; the boxes are made by rebuild once an item is set.
PropertyPanel::PropertyPanel(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(u"propiedades"_s);
    auto* column = new QVBoxLayout(this);
    m_title = new QLabel(u"Ningún elemento elegido"_s, this);
    m_title->setObjectName(u"tipo"_s);
    column->addWidget(m_title);
    m_form = new QFormLayout();
    column->addLayout(m_form);
    column->addStretch();
    // An index past the end (after a delete) clears the panel; a different key list (a field
    // renamed to FECHA, say) needs new boxes; otherwise only the values are read again. With no
    // item, keysFor gives an empty list equal to m_keys, and refresh returns at once.
    connect(&m_document, &LayoutDocument::changed, this, [this] {
        if (m_item >= static_cast<int>(m_document.layout().items.size()))
            setItem(-1);
        else if (keysFor(m_document, m_item) != m_keys)
            rebuild();
        else
            refresh();
    });
}

// Line and box items have fixed key sets; images add the file as their first value. Fields,
// formulas and texts share the text keys, with "parte" only for the FECHA and VENCIMIENTO fields
// and "digitos" only for NUMERO, followed by the keys of wrapped lines. An index out of range
// gives no keys.
QStringList PropertyPanel::keysFor(const LayoutDocument& document, int index)
{
    if (index < 0 || index >= static_cast<int>(document.layout().items.size()))
        return {};
    const LayoutItem& item = document.layout().items[static_cast<std::size_t>(index)];
    switch (item.kind) {
    case LayoutItem::Kind::Line:
        return {u"x1"_s, u"y1"_s, u"x2"_s, u"y2"_s, u"grosor"_s};
    case LayoutItem::Kind::Box:
        return {u"x"_s, u"y"_s, u"ancho"_s, u"alto"_s, u"grosor"_s};
    case LayoutItem::Kind::Image:
        return {Valor, u"x"_s, u"y"_s, u"ancho"_s, u"alto"_s, u"solo_vista"_s};
    default:
        break;
    }
    QStringList keys{Valor,       u"x"_s,      u"y"_s,       u"ancho"_s,   u"alineacion"_s, u"relleno"_s,
                     u"nombre"_s, u"tamano"_s, u"negrita"_s, u"cursiva"_s, u"mayusculas"_s};
    if (item.kind == LayoutItem::Kind::Field && (item.name == u"FECHA"_s || item.name == u"VENCIMIENTO"_s))
        keys << u"parte"_s;
    if (item.kind == LayoutItem::Kind::Field && item.name == u"NUMERO"_s)
        keys << u"digitos"_s;
    keys << u"lineas"_s << u"x2"_s << u"y2"_s << u"ancho2"_s << u"interlineado"_s;
    return keys;
}

void PropertyPanel::focusFirst()
{
    // Does nothing when no item is shown.
    if (!m_keys.isEmpty() && m_boxes.contains(m_keys.first())) {
        m_boxes.value(m_keys.first())->setFocus(Qt::TabFocusReason);
        m_boxes.value(m_keys.first())->selectAll();
    }
}

// Rebuilds even when the item is the same, so the boxes are new and read from the current line.
void PropertyPanel::setItem(int item)
{
    m_item = item;
    rebuild();
}

void PropertyPanel::rebuild()
{
    // removeRow deletes the row's label and box, so m_boxes is cleared before it could point at
    // deleted boxes.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    m_boxes.clear();
    m_keys = keysFor(m_document, m_item);
    if (m_keys.isEmpty()) {
        m_title->setText(u"Ningún elemento elegido"_s);
        return;
    }
    // The item's line is the 1-based line of the file, shown so the operator can find it in the
    // text.
    m_title->setText(kindName(m_document.layout().items[static_cast<std::size_t>(m_item)]) + u" (línea "_s +
                     QString::number(m_document.layout().items[static_cast<std::size_t>(m_item)].line) +
                     u")"_s);
    for (const QString& key : m_keys) {
        auto* box = new QLineEdit(this);
        box->setObjectName(key);
        box->setToolTip(hint(key));
        box->setPlaceholderText(hint(key));
        // editingFinished comes on Enter and again when the box loses focus; take only acts on the
        // first, since it clears the modified flag.
        connect(box, &QLineEdit::editingFinished, this, [this, key] { take(key); });
        m_form->addRow(key == Valor ? u"texto"_s : key, box);
        m_boxes.insert(key, box);
    }
    refresh();
}

void PropertyPanel::refresh()
{
    if (m_item < 0)
        return;
    // items' line numbers start at 1, hence the -1; value() gives an empty text for a line out of
    // range.
    const QString source =
        m_document.lines().value(m_document.layout().items[static_cast<std::size_t>(m_item)].line - 1);
    QString error;
    // The first value is read from the split line; a line that does not split leaves the text box
    // empty.
    const std::optional<LayoutLine> line = LayoutLine::split(source, &error);
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        QString value;
        if (it.key() == Valor)
            value = line && !line->positional().isEmpty() ? line->positional().first() : QString();
        else
            value = m_document.option(m_item, it.key());
        // A value being typed is not overwritten by the change of another.
        if (!it.value()->hasFocus() || !it.value()->isModified())
            it.value()->setText(value);
    }
}

// A box not modified since its last take is ignored, so a second editingFinished of the same edit
// does not apply it twice.
void PropertyPanel::take(const QString& key)
{
    QLineEdit* box = m_boxes.value(key);
    if (!box || m_item < 0 || !box->isModified())
        return;
    // Cleared before the change so that refresh, run by the document's changed signal, rewrites
    // this box even while it has the focus.
    box->setModified(false);
    QString why;
    const bool taken = key == Valor ? m_document.setPositional(m_item, box->text().trimmed(), &why)
                                    : m_document.setOption(m_item, key, box->text().trimmed(), &why);
    // On success the document's changed signal already refreshed the boxes; here the refused text
    // is replaced by the document's value.
    if (!taken) {
        Q_EMIT message(why);
        refresh();
    }
}
