#include "cheques/PayeeReadAhead.h"

#include "cheques/SentenciasCheques.h"
#include "data/AdoRecordset.h"
#include "data/BlankTrim.h"
#include "data/DB_Dll.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/RuntimeError.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The server compares texts without their trailing blanks: a code so cut is the same code to it.
QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

// Coarser than any equality the servers apply to codes (case, accents, blanks at either end): two codes
// that differ here can never be equal to the database.
QString fold(const QString& text)
{
    QString decomposed = trimBlanks(text).normalized(QString::NormalizationForm_D);
    decomposed.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return decomposed.toCaseFolded();
}

} // namespace

PayeeReadAhead::PayeeReadAhead(DB_Dll& db) : m_db(db) {}

bool PayeeReadAhead::readRows(const QString& sentencia, const QString& campoCodigo, bool sinBlancosIniciales,
                              const QString& columna, const QSet<QString>& claves,
                              QHash<QString, QString>* valores, QSet<QString>* repetidos)
{
    // A failure shows nothing: the suppliers' own statements follow and report it.
    AdoRecordset rs;
    if (!m_db.AbreSinAviso(sentencia, rs))
        return false;
    try {
        for (; !rs.eof(); rs.moveNext()) {
            const QString codigo = ClsUtiles::ValorSeguro(rs.value(campoCodigo));
            const QString clave = sinBlancosIniciales ? trimBlanks(codigo) : withoutTrailingBlanks(codigo);
            // A row equal to a code only to the database (other letter case): which code it answers
            // is not known here.
            if (!claves.contains(clave))
                return false;
            if (valores->contains(clave))
                repetidos->insert(clave);
            valores->insert(clave, ClsUtiles::ValorSeguro(rs.value(columna)));
        }
        rs.close();
    } catch (const RuntimeError&) {
        return false;
    }
    return true;
}

QHash<QString, QString> PayeeReadAhead::read(const QStringList& cuentas)
{
    QHash<QString, QString> payees;
    if (cuentas.size() < MinimumSuppliers)
        return payees;

    // The payment data is looked up by the code as given (trailing blanks aside), the account by the
    // code without blanks at either end. Codes that share their fold are all left out, so that no two
    // codes of a statement can be one to the database and each row read answers one code only.
    QHash<QString, QStringList> dadosPorClave; // code without trailing blanks -> codes as given
    for (const QString& cuenta : cuentas)
        dadosPorClave[withoutTrailingBlanks(cuenta)].append(cuenta);
    QHash<QString, QStringList> porPliegue;
    for (auto it = dadosPorClave.cbegin(); it != dadosPorClave.cend(); ++it)
        porPliegue[fold(it.key())].append(it.key());
    QStringList claves;
    for (const QStringList& mismoPliegue : std::as_const(porPliegue)) {
        if (mismoPliegue.size() == 1)
            claves.append(mismoPliegue.constFirst());
    }

    for (qsizetype desde = 0; desde < claves.size(); desde += Batch) {
        const QStringList lote = claves.mid(desde, Batch);
        QStringList dados;
        for (const QString& clave : lote)
            dados.append(dadosPorClave.value(clave).constFirst());
        QHash<QString, QString> datosPago;
        QSet<QString> repetidos;
        if (!readRows(SentenciasCheques::datosPagoDe(dados), u"codigo"_s, false, u"datospago"_s,
                      QSet<QString>(lote.cbegin(), lote.cend()), &datosPago, &repetidos))
            continue;

        QHash<QString, QString> elegidos;     // code without trailing blanks -> payee
        QHash<QString, QStringList> sinDatos; // code without blanks -> codes without trailing blanks
        for (const QString& clave : lote) {
            if (repetidos.contains(clave))
                continue;
            const auto datos = datosPago.constFind(clave);
            if (datos != datosPago.cend() && !datos->trimmed().isEmpty())
                elegidos.insert(clave, *datos);
            else
                sinDatos[trimBlanks(clave)].append(clave);
        }
        QHash<QString, QString> descripciones;
        QSet<QString> repetidas;
        const QStringList codigos = sinDatos.keys();
        if (!codigos.isEmpty() &&
            readRows(SentenciasCheques::cuentasDe(codigos), u"Codigo"_s, true, u"Descripcion"_s,
                     QSet<QString>(codigos.cbegin(), codigos.cend()), &descripciones, &repetidas)) {
            for (auto it = sinDatos.cbegin(); it != sinDatos.cend(); ++it) {
                if (repetidas.contains(it.key()))
                    continue;
                // No account row gives an empty payee, as the account lookup does.
                for (const QString& clave : it.value())
                    elegidos.insert(clave, descripciones.value(it.key()));
            }
        }
        for (auto it = elegidos.cbegin(); it != elegidos.cend(); ++it) {
            for (const QString& dado : dadosPorClave.value(it.key()))
                payees.insert(dado, it.value());
        }
    }
    return payees;
}
