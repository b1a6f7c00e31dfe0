/*
 * Turns a recordset into the columns and rows of a lookup list. Encolumnar takes each column's
 * title and width from the field definitions, and Leer reads every record into text rows with an
 * optional check mark and stock colour. LetrasPorContenido widens a column to fit its longest
 * text, and ColorDeStock chooses one of four configured colours from the reorder point and the
 * stock. Widths are capped at AnchoMaximoColumna before any extra ten letters are added.
 */
#include "lookup/ListadoConsulta.h"

#include "app/Configuracion.h"
#include "data/AdoRecordset.h"
#include "zimbrel2/ClsUtiles.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Currency and numeric fields get AnchoMoneda, and fields without a defined size are flagged
// sinTamano. Every width is then capped at AnchoMaximoColumna and never ends below 0, so an
// unsized field gets 0 letters, or 10 letters with "@10".
void ListadoConsulta::Encolumnar(const AdoRecordset& rs, const QString& sql, const QString& valoresDefault,
                                 QList<Columna>& columnas)
{
    const bool articulos = sql.contains(u"V_MA_ARTICULOS"_s, Qt::CaseInsensitive) ||
                           sql.contains(u"STK_MA_ARTICULOS"_s, Qt::CaseInsensitive);
    const int fields = rs.fieldCount();
    for (int i = 0; i < fields; ++i) {
        const AdoField& field = rs.field(i);
        Columna columna;
        columna.campo = field.name;
        int x = field.definedSize;
        if (field.type == AdoType::Currency || field.type == AdoType::Numeric)
            x = AnchoMoneda;
        else if (x <= 0)
            columna.sinTamano = true;
        x = std::min(x, AnchoMaximoColumna);
        columna.titulo = field.name;
        if (articulos) {
            // Checks PRECIO1 to PRECIO8 without regard to case, so a field "precio3" is titled
            // from the setting NOM_PCLASE3.
            for (int n = 1; n <= 8; ++n) {
                if (field.name.compare(u"PRECIO"_s + QString::number(n), Qt::CaseInsensitive) == 0)
                    columna.titulo = Cfg(u"NOM_PCLASE"_s + QString::number(n)).trimmed();
            }
        } else if (valoresDefault == u"@10"_s) {
            x += 10;
            columna.ensanchada = true;
        }
        columna.letras = std::max(x, 0);
        columnas << columna;
    }
}

QList<ListadoConsulta::Fila> ListadoConsulta::Leer(AdoRecordset& rs, const Opciones& opciones)
{
    QList<Fila> filas;
    // An empty recordset returns no rows and is left unmoved.
    if (rs.bof() && rs.eof())
        return filas;
    const bool esArticulos = opciones.sql.contains(u"articulos"_s, Qt::CaseInsensitive);
    const int fields = rs.fieldCount();
    const int punto = rs.fieldIndex(u"PUNTOPEDIDO");
    const int stock = rs.fieldIndex(u"Stock");
    const int devuelto = rs.fieldIndex(opciones.campoDevuelto.trimmed());
    // A setting: "SI" in any letter case.
    const bool colorea = opciones.muestraStock.compare(u"SI", Qt::CaseInsensitive) == 0 && esArticulos;
    const bool marca = opciones.checkBoxes && !opciones.valoresDefault.isEmpty();

    filas.reserve(rs.recordCount());
    rs.moveFirst();
    while (!rs.eof()) {
        QVariant color;
        if (esArticulos && punto >= 0 && stock >= 0) {
            color = ColorDeStock(rs.value(punto).toDouble(), rs.value(stock).toDouble(), opciones.stkNivel1,
                                 opciones.stkNivel2, opciones.stkNivel3, opciones.stkNivel4);
        }
        Fila fila;
        fila.textos.reserve(std::max(fields, 1));
        fila.textos << ClsUtiles::ValorSeguro(rs.value(0)).trimmed();
        // A row is marked when its returned value is non-empty and appears anywhere in
        // valoresDefault, ignoring case. With "A12,B7", the values "B7" and "12" both mark their
        // rows.
        if (opciones.checkBoxes && marca && devuelto >= 0) {
            const QString value = ClsUtiles::ValorSeguro(rs.value(devuelto)).trimmed();
            fila.marcada = !value.isEmpty() && opciones.valoresDefault.contains(value, Qt::CaseInsensitive);
        }
        // The first column is trimmed, while the others go through TextoVisible.
        for (int i = 1; i < fields; ++i)
            fila.textos << ClsUtiles::TextoVisible(ClsUtiles::ValorSeguro(rs.value(i)));
        // Only a setting that reads as a non-negative integer colours the row, so "255" gives 255
        // and "red" gives no colour.
        if (colorea && !color.toString().trimmed().isEmpty()) {
            bool numero = false;
            const qlonglong bgr = color.toString().trimmed().toLongLong(&numero);
            // A colour setting that is not a number colours nothing.
            if (numero && bgr >= 0)
                fila.color = bgr;
        }
        filas << fila;
        rs.moveNext();
    }
    return filas;
}

// Takes the longest of the title and the cells in the column, capped at AnchoMaximoColumna, and
// adds 10 when ensancha is set. The loop stops once the cap is reached. For example, a title
// "Nombre" with a longest cell of 14 gives 24 when widened, provided the cap is above 14.
int ListadoConsulta::LetrasPorContenido(const QString& titulo, const QList<Fila>& filas, int columna,
                                        bool ensancha)
{
    qsizetype x = titulo.size();
    for (qsizetype r = 0; r < filas.size() && x < AnchoMaximoColumna; ++r)
        x = std::max(x, filas[r].textos.value(columna).size());
    x = std::min<qsizetype>(x, AnchoMaximoColumna) + (ensancha ? 10 : 0);
    return static_cast<int>(x);
}

QVariant ListadoConsulta::ColorDeStock(double p, double s, const QVariant& nivel1, const QVariant& nivel2,
                                       const QVariant& nivel3, const QVariant& nivel4)
{
    if (p == 0 && s > 0)
        return nivel1;
    if (p > 0 && s > p)
        return nivel2;
    if (p > 0 && s < p)
        return nivel3;
    return nivel4;
}
