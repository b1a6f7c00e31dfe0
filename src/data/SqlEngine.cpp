/*
 * Gives the engine base class its default behaviour and picks the engine for a connection string.
 * Most hooks here either do nothing or answer that the engine cannot tell or leaves the work to
 * the caller, so each engine overrides only what its server does differently. The defaults that
 * talk to the server go through the Qt driver and call countSent() for each text they send.
 * forConnectionString() tests the string's provider and server in a fixed order, and the first
 * match wins.
 */
#include "data/SqlEngine.h"

#include "data/OdbcEngine.h"
#include "data/PostgresEngine.h"
#include "data/SqliteEngine.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

void SqlEngine::prepareOpened(QSqlDatabase&) const {}

int SqlEngine::definedSize(const QSqlQuery&, int, const QSqlField& field) const
{
    return field.length();
}

int SqlEngine::adoType(const QSqlQuery& query, int column) const
{
    // Goes by the driver's declared field type. A Short or UShort field widens to 3 (adInteger),
    // like Int, while Long and ULong go to 20 (adBigInt).
    switch (query.record().field(column).metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return 202; // adVarWChar
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return 3; // adInteger
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return 20; // adBigInt
    case QMetaType::Double:
    case QMetaType::Float:
        return 5; // adDouble
    case QMetaType::Bool:
        return 11; // adBoolean
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return 135; // adDBTimeStamp
    case QMetaType::QTime:
        return 134; // adDBTime
    case QMetaType::QByteArray:
        return 205; // adLongVarBinary
    default:
        return 12; // adVariant: a value of no known type (NULL of an expression)
    }
}

QVariant SqlEngine::toEngineValue(const QVariant& value, int) const
{
    return value;
}

QStringList SqlEngine::tables(const QSqlDatabase& db) const
{
    // Views are appended after the tables in the one list callers get.
    return db.tables(QSql::Tables) + db.tables(QSql::Views);
}

QStringList SqlEngine::columns(const QSqlDatabase& db, const QString&, const QString& table) const
{
    QStringList names;
    // The catalog is ignored: the record always comes from the open database. A table the driver
    // cannot find gives an empty record and so an empty list.
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

bool SqlEngine::transaction(QSqlDatabase& db, TransactionStep step, AdoError* error) const
{
    // The count is taken before the driver call, so a step that fails still counts as one text
    // sent.
    countSent();
    bool done = false;
    switch (step) {
    case TransactionStep::Begin:
        done = db.transaction();
        break;
    case TransactionStep::Commit:
        done = db.commit();
        break;
    case TransactionStep::Rollback:
        done = db.rollback();
        break;
    }
    // The error is mapped from the driver's last error, and only when the caller passed somewhere
    // to put it.
    if (!done && error)
        *error = mapError(db.lastError());
    return done;
}

bool SqlEngine::mayCommit(const QSqlDatabase&, AdoError*) const
{
    return true;
}

std::optional<bool> SqlEngine::inTransaction(const QSqlDatabase&) const
{
    return std::nullopt;
}

AdoError SqlEngine::mapQueryError(const QSqlQuery& query) const
{
    return mapError(query.lastError());
}

bool SqlEngine::exec(QSqlQuery& query, const QString& statement) const
{
    // This is counted even when the statement then fails.
    countSent();
    return query.exec(statement);
}

std::optional<bool> SqlEngine::execScript(QSqlDatabase&, const QStringList&, std::vector<long>&,
                                          AdoError*) const
{
    // Nullopt tells the caller to send the texts one by one; `affected` and `error` are left
    // untouched.
    return std::nullopt;
}

SqlEngine::FetchOutcome SqlEngine::fetchAll(QSqlQuery&, std::vector<QVariant>&, long&, AdoError*) const
{
    // Left means no row was read, so the caller reads value by value through the driver.
    return FetchOutcome::Left;
}

bool SqlEngine::sendPending(QSqlDatabase&, AdoError*) const
{
    // Nothing is held back here, so there is nothing to send and this always succeeds.
    return true;
}

void SqlEngine::setCommandTimeout(QSqlDatabase&, int) const {}

void SqlEngine::setIsolationLevel(QSqlDatabase&, int) const {}

std::optional<bool> SqlEngine::trySessionLock(QSqlDatabase&, const QString&, AdoError*) const
{
    return std::nullopt;
}

void SqlEngine::releaseSessionLock(QSqlDatabase&, const QString&) const {}

QString SqlEngine::localFile(const QSqlDatabase&) const
{
    return {};
}

void SqlEngine::closeMovedDatabase(QSqlDatabase& db) const
{
    // Only closes: no files beside the database path are removed here.
    db.close();
}

std::unique_ptr<SqlEngine> SqlEngine::forConnectionString(const ConnectionString& cs, AdoError* error)
{
    // A blank or all-whitespace string gives ADO's 3706 "provider cannot be found" and no engine.
    if (cs.text().trimmed().isEmpty()) {
        if (error)
            *error =
                AdoError{3706, QString(), u"Provider cannot be found. It may not be properly installed."_s, 0,
                         u"ADODB.Connection"_s};
        return nullptr;
    }
    // This is tested before the PostgreSQL form. For example, a Jet provider selects SQLite
    // whatever the server is, and so does a server such as "//var/lib/talonex".
    if (cs.provider().startsWith(u"Microsoft.Jet.OLEDB", Qt::CaseInsensitive) || cs.server().startsWith(u'/'))
        return std::make_unique<SqliteEngine>();
    if (PostgresEngine::isServerForm(cs.server()))
        return std::make_unique<PostgresEngine>();
    // The DSN case needs both the MSDASQL provider and a DSN key; a DSN alone falls through.
    if (OdbcEngine::isServerForm(cs.server()) ||
        (cs.provider().startsWith(u"MSDASQL", Qt::CaseInsensitive) && cs.has(u"DSN")))
        return std::make_unique<OdbcEngine>(OdbcEngine::Server::DataSource);
    if (cs.isOracle())
        return std::make_unique<OdbcEngine>(OdbcEngine::Server::Oracle);
    // Any other non-blank string lands here, so null comes back only for a blank string.
    return std::make_unique<OdbcEngine>(OdbcEngine::Server::SqlServer);
}
