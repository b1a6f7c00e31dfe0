/*
 * Provides a window to browse one maintained table and add records to it. Rows appear in a grid,
 * fed by a QSqlTableModel when the connection gives one, or otherwise by a QStandardItemModel
 * filled through the data layer. Below the grid is a form with one line edit per column, named
 * after that column. `agrega` fills the form, hands the values to `TablaMantenida::agrega` and
 * reloads the grid on success. Only an administrator can type into the form or save.
 */
#include "suite/FrmTablas.h"

#include "data/AdoField.h"
#include "data/DB_Dll.h"
#include "data/DataGlobals.h"
#include "data/SqlValue.h"
#include "zimbrel2/ClsFormulario.h"
#include "zimbrel2/ClsUtiles.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSqlError>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmTablas::FrmTablas(const TablaMantenida& tabla, const QString& titulo, QWidget* parent)
    : QWidget(parent), m_tabla(tabla)
{
    setObjectName(u"FrmTablas"_s);
    setWindowTitle(titulo + u" ("_s + m_tabla.tabla() + u")"_s);
    // The permission is read once here. A change to the user's attribute while the window is open
    // has no effect on this window.
    const bool esAdmin = DataGlobals::gDB().gEsAdmin;

    m_grilla = new QTableView(this);
    m_grilla->setObjectName(u"Grilla"_s);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->verticalHeader()->setVisible(false);

    auto* grupo = new QGroupBox(u"Nuevo registro"_s, this);
    auto* form = new QFormLayout(grupo);
    for (const TablaMantenida::Columna& c : m_tabla.columnas()) {
        auto* box = new QLineEdit(grupo);
        // The box's object name is the column name. `campo` and `agrega` use it as the key between
        // values and columns.
        box->setObjectName(c.nombre);
        // A text longer than the column is cut (or refused) by the server: never let it be typed.
        if (ADOText(c.tipo) && c.tamano > 0)
            ClsFormulario::LimitaLargo(box, c.tamano);
        if (adodate(c.tipo))
            box->setPlaceholderText(u"dd/mm/aaaa"_s);
        else if (ADOBoolean(c.tipo))
            box->setPlaceholderText(u"SI / NO"_s);
        // Non-administrators see the boxes read-only. Enter still clicks Grabar, but `click()`
        // does nothing on the disabled button.
        box->setReadOnly(!esAdmin);
        form->addRow(c.nombre + u":"_s, box);
        m_campos << box;
    }
    auto* desplazable = new QScrollArea(this);
    desplazable->setWidget(grupo);
    desplazable->setWidgetResizable(true);

    m_lblPermiso = new QLabel(u"Solo un usuario con atributo administrador puede agregar registros."_s, this);
    m_lblPermiso->setObjectName(u"LblPermiso"_s);
    m_lblPermiso->setVisible(!esAdmin);
    m_cmdGrabar = new QPushButton(u"&Grabar"_s, this);
    m_cmdGrabar->setObjectName(u"CmdGrabar"_s);
    m_cmdGrabar->setEnabled(esAdmin);
    m_cmdGrabar->setDefault(true);
    m_cmdCerrar = new QPushButton(u"&Cerrar"_s, this);
    m_cmdCerrar->setObjectName(u"CmdCerrar"_s);
    connect(m_cmdGrabar, &QPushButton::clicked, this, &FrmTablas::cmdGrabar);
    connect(m_cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Enter in any box of the form saves, as the default button would in a dialog.
    for (QLineEdit* box : m_campos)
        connect(box, &QLineEdit::returnPressed, m_cmdGrabar, &QPushButton::click);

    auto* botones = new QHBoxLayout;
    botones->addWidget(m_lblPermiso);
    botones->addStretch();
    botones->addWidget(m_cmdGrabar);
    botones->addWidget(m_cmdCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grilla, 3);
    layout->addWidget(desplazable, 2);
    layout->addLayout(botones);
    resize(900, 600);
    // The grid is loaded before the focus is set, so the first box gets the focus once the window
    // is already populated.
    recarga();
    // The programs open to add a record: the form's first box takes the typing.
    if (esAdmin && !m_campos.isEmpty())
        m_campos.front()->setFocus();
}

FrmTablas::~FrmTablas() = default;

// Matches the column name without regard to case and returns null when no box has that name.
QLineEdit* FrmTablas::campo(const QString& columna) const
{
    for (QLineEdit* box : m_campos) {
        if (box->objectName().compare(columna, Qt::CaseInsensitive) == 0)
            return box;
    }
    return nullptr;
}

// Clears every box first, so a column missing from `valores` is saved empty, and ignores keys that
// name no column. The values saved are read back from the boxes, exactly as the form shows them.
// On any result other than Grabada the boxes keep what was typed.
TablaMantenida::Alta FrmTablas::agrega(const QMap<QString, QString>& valores)
{
    for (QLineEdit* box : m_campos)
        box->clear();
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
        if (QLineEdit* box = campo(it.key()))
            box->setText(it.value());
    }
    QMap<QString, QString> delForm;
    for (QLineEdit* box : m_campos)
        delForm.insert(box->objectName(), box->text());
    const TablaMantenida::Alta alta = m_tabla.agrega(DataGlobals::gDB(), delForm);
    if (alta == TablaMantenida::Alta::Grabada) {
        for (QLineEdit* box : m_campos)
            box->clear();
        recarga();
        if (m_grilla->model())
            m_grilla->scrollToBottom();
        if (!m_campos.isEmpty())
            m_campos.front()->setFocus();
    }
    return alta;
}

// Passes the form's own text through `agrega`, which clears the boxes and refills them with the
// same values.
void FrmTablas::cmdGrabar()
{
    QMap<QString, QString> valores;
    for (QLineEdit* box : m_campos)
        valores.insert(box->objectName(), box->text());
    agrega(valores);
}

// On the first call, tries a QSqlTableModel on the connection's database. If the connection is
// invalid or `select` fails, that model is discarded and the fallback below is used. Later calls
// re-select whichever model was kept.
void FrmTablas::recarga()
{
    DB_Dll& db = DataGlobals::gDB();
    if (!m_modelo) {
        const QSqlDatabase base = db.gCnn().database();
        if (base.isValid()) {
            auto* modelo = new QSqlTableModel(this, base);
            // Nothing is written back through the model: the grid allows no editing, and records
            // are added only by `agrega`.
            modelo->setEditStrategy(QSqlTableModel::OnManualSubmit);
            modelo->setTable(m_tabla.tabla());
            if (modelo->select()) {
                while (modelo->canFetchMore())
                    modelo->fetchMore();
                m_modelo = modelo;
                m_grilla->setModel(modelo);
                return;
            }
            delete modelo;
        }
    } else if (auto* sql = qobject_cast<QSqlTableModel*>(m_modelo)) {
        sql->select();
        // The model fetches in pages; the operator expects to reach the last (new) row at once.
        while (sql->canFetchMore())
            sql->fetchMore();
        return;
    }

    // An engine whose driver gives no table model: the rows come through the data layer.
    auto* modelo = qobject_cast<QStandardItemModel*>(m_modelo);
    if (!modelo) {
        modelo = new QStandardItemModel(this);
        m_modelo = modelo;
        m_grilla->setModel(modelo);
    }
    // `clear` also drops the header labels, so they are rebuilt from the recordset's fields on
    // every reload.
    modelo->clear();
    QString sentencia = u"SELECT * FROM "_s + m_tabla.tabla() + u" with(nolock)"_s;
    AdoRecordset rs;
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    // If the read fails, the grid stays empty, because the model was already cleared above.
    if (!rs.isOpen())
        return;
    QStringList titulos;
    for (int i = 0; i < rs.fieldCount(); ++i)
        titulos << rs.field(i).name;
    modelo->setHorizontalHeaderLabels(titulos);
    while (!rs.eof()) {
        QList<QStandardItem*> fila;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fila << new QStandardItem(ClsUtiles::ValorSeguro(rs.value(i)));
        modelo->appendRow(fila);
        rs.moveNext();
    }
    db.CierraRecordset(&rs);
}
