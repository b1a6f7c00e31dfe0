#pragma once

#include <QString>
#include <QStringList>

class DB_Dll;

/// The cheques of one workstation-and-user key and account that a run numbered and that are not yet
/// known to be on paper. The record is the program's own table, written in each cheque's
/// transaction, so it survives a crash between numbering and printing; what the report printed is
/// removed from it. Failures raise RuntimeError.
class PendientesImpresion
{
public:
    PendientesImpresion(DB_Dll& db, QString puestoUsuario, QString cuenta);

    /// Creates the table when the database lacks it.
    void asegura();
    /// The pending cheques ("B-100"), by series and number.
    QStringList lee();
    /// Removes `cheques` from the record.
    void borra(const QStringList& cheques);

    /// "B-100 a B-103, B-107": consecutive numbers of a series as one range.
    static QString describe(const QStringList& cheques);
    /// `cheques` by series and number.
    static QStringList ordenados(QStringList cheques);

private:
    DB_Dll& m_db;
    QString m_puesto;
    QString m_cuenta;
};
