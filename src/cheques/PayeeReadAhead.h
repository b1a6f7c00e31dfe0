#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class AdoRecordset;
class DB_Dll;

/// The payees of a long cheque list read a few hundred suppliers per statement instead of one or two
/// statements per supplier. An answer is kept only where it is the one the supplier's own statements
/// would give: every row read matches its supplier's code exactly, one row per supplier, and no two
/// suppliers asked for could be the same code to the database. Everything else (a code that matches
/// only regardless of case, two rows for one code, a statement that fails) is left out, for the
/// supplier's own statements, which also report the failures; this reads without a message.
class PayeeReadAhead
{
public:
    explicit PayeeReadAhead(DB_Dll& db);

    /// The payees it is sure of, by supplier code as given.
    QHash<QString, QString> read(const QStringList& cuentas);

    /// Fewer suppliers than this are left to their own statements: the read-ahead would save little.
    static constexpr qsizetype MinimumSuppliers = 20;
    /// Codes per statement, within every engine's limit for an IN list.
    static constexpr qsizetype Batch = 500;

private:
    /// The rows of one statement: each row's value of `columna` by its code (without trailing blanks,
    /// or without blanks at either end), codes met twice in `repetidos`. False when the statement
    /// failed or a row's code is none of `claves` exactly.
    bool readRows(const QString& sentencia, const QString& campoCodigo, bool sinBlancosIniciales,
                  const QString& columna, const QSet<QString>& claves, QHash<QString, QString>* valores,
                  QSet<QString>* repetidos);

    DB_Dll& m_db;
};
