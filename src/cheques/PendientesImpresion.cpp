/*
 * Keeps the record of cheques numbered but not yet known to be printed, for one
 * workstation-and-user key and account, in the program's own table. asegura creates the table
 * before it is used, lee reads the record sorted, and borra removes printed cheques in batches.
 * describe and ordenados format cheque lists for messages.
 */
#include "cheques/PendientesImpresion.h"

#include "cheques/NumeroCheque.h"
#include "cheques/SentenciasCheques.h"
#include "data/AdoRecordset.h"
#include "data/DB_Dll.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/RuntimeError.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Cheques per DELETE, which keeps each IN list short: 450 cheques take three statements of 200,
// 200 and 50.
constexpr qsizetype PorSentencia = 200;

using NumeroCheque::partes;

} // namespace

PendientesImpresion::PendientesImpresion(DB_Dll& db, QString puestoUsuario, QString cuenta)
    : m_db(db), m_puesto(std::move(puestoUsuario)), m_cuenta(std::move(cuenta))
{
}

void PendientesImpresion::asegura()
{
    if (m_db.ExisteTablaDB(SentenciasCheques::Pendientes::Tabla))
        return;
    QString sql = SentenciasCheques::Pendientes::crea();
    long n = 0;
    try {
        m_db.EjecutaConFalla(sql, n);
    } catch (const RuntimeError&) {
        // Another workstation may have created it meanwhile.
        if (!m_db.ExisteTablaDB(SentenciasCheques::Pendientes::Tabla))
            throw;
    }
}

QStringList PendientesImpresion::lee()
{
    AdoRecordset rs;
    // A failed read raises the connection's first error. When the connection holds no error, it
    // raises a closed-object error naming the table.
    if (!m_db.AbreSinAviso(SentenciasCheques::Pendientes::lee(m_puesto, m_cuenta), rs)) {
        const QList<AdoError>& errores = m_db.gCnn().errors();
        throw RuntimeError(errores.isEmpty() ? AdoErrorNumber::ObjectClosed : errores.first().number,
                           errores.isEmpty()
                               ? u"No se pudo leer la tabla "_s + SentenciasCheques::Pendientes::Tabla
                               : errores.first().description,
                           u"ACTUALIZAR DATOS"_s);
    }
    QStringList cheques;
    for (; !rs.eof(); rs.moveNext())
        cheques << ClsUtiles::ValorSeguro(rs.value(u"CHEQUE")).trimmed();
    m_db.CierraRecordset(&rs);
    return ordenados(cheques);
}

void PendientesImpresion::borra(const QStringList& cheques)
{
    for (qsizetype i = 0; i < cheques.size(); i += PorSentencia) {
        QString sql = SentenciasCheques::Pendientes::borra(m_puesto, m_cuenta, cheques.mid(i, PorSentencia));
        long n = 0;
        m_db.EjecutaConFalla(sql, n);
    }
}

QStringList PendientesImpresion::ordenados(QStringList cheques)
{
    // Compared as (series, number) pairs, so "B-99" sorts before "B-100", which text order would
    // reverse.
    std::sort(cheques.begin(), cheques.end(),
              [](const QString& a, const QString& b) { return partes(a) < partes(b); });
    cheques.removeDuplicates();
    return cheques;
}

QString PendientesImpresion::describe(const QStringList& cheques)
{
    const QStringList orden = ordenados(cheques);
    QStringList tramos;
    for (qsizetype i = 0; i < orden.size();) {
        qsizetype j = i;
        // Extends the range while the next cheque has the same series and is one number on. For
        // example, B-100, B-101, B-102 and B-107 give "B-100 a B-102, B-107".
        while (j + 1 < orden.size() && partes(orden[j + 1]).first == partes(orden[i]).first &&
               partes(orden[j + 1]).second == partes(orden[j]).second + 1)
            ++j;
        tramos << (j == i ? orden[i] : orden[i] + u" a "_s + orden[j]);
        i = j + 1;
    }
    return tramos.join(u", "_s);
}
