/*
 * Makes a Qt SQL connection, registered under a name of its own, behave as the suite's database
 * connection. open() asks SqlEngine for an engine that fits the connection string, registers and
 * opens the Qt connection, then applies the time-out, isolation level and session set-up. Each
 * later operation goes through usableDatabase(), which checks the open state, clears the error
 * collection, feeds the tracer and refuses a dropped link. Statements are translated by the engine
 * and run in order; failures pile up in m_errors and the first one is raised. Fetched rows land in
 * one flat value vector, with dates held as text turned into date values.
 */
#include "data/AdoConnection.h"

#include "data/ConnectionString.h"
#include "data/SqlEngine.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// A server that folds names (PostgreSQL keeps them in lower case) names a missing table or column
// as it folded it; the operator reads it as the statement wrote it, as SQL Server names it.
AdoError spelledAsWritten(AdoError error, const QString& statement)
{
    // Only missing-table and missing-column errors are respelled; any other error comes back
    // unchanged.
    if (error.nativeError != NativeError::InvalidObjectName &&
        error.nativeError != NativeError::InvalidColumnName)
        return error;
    // The name is the text between the first and the last apostrophe, e.g. "talonex_pendientes"
    // out of "Invalid object name 'talonex_pendientes'.".
    const qsizetype open = error.description.indexOf(u'\'');
    const qsizetype close = error.description.lastIndexOf(u'\'');
    // With no apostrophe, or an empty pair (close == open + 1), there is nothing to respell.
    if (open < 0 || close <= open + 1)
        return error;
    const QString folded = error.description.mid(open + 1, close - open - 1);
    // The folded name is escaped so its characters match literally, and bounded by non-word
    // characters so it cannot match inside a longer identifier; case is ignored, so
    // "talonex_pendientes" finds "TALONEX_PENDIENTES".
    const QRegularExpression name(u"(?<!\\w)"_s + QRegularExpression::escape(folded) + u"(?!\\w)"_s,
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch written = name.match(statement);
    if (written.hasMatch())
        error.description.replace(open + 1, folded.size(), written.captured());
    return error;
}

const QString AdoSource = u"ADODB.Connection"_s;
const QString ProviderSource = u"Microsoft OLE DB Provider for SQL Server"_s;
constexpr long NestedTooDeeply = 191;

QString nextConnectionName()
{
    // An atomic counter gives every connection a distinct name ("talonex-ado-1", "talonex-ado-2",
    // ...) even when connections are built on several threads. Qt keeps its connections by name.
    static std::atomic<int> counter{0};
    return u"talonex-ado-"_s + QString::number(++counter);
}

// Digits of a date text at [from, from + count); -1 when one is not a digit.
int digits(const QString& text, qsizetype from, qsizetype count)
{
    // Callers check the text's length before calling, so [from, from + count) is always inside it.
    // For example, "2024" gives 2024.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        // -1 makes the QDate or QTime built from it invalid, so the text is handed back unchanged.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Dates held as text by an engine become date values, as the suite's providers give them: a date
// alone ("2024-11-04") as a date, with a time ("2024-11-04 10:22:05") as a moment. Read by hand:
// this runs for every date of every row fetched.
QVariant dateValue(const QVariant& value)
{
    if (value.metaType().id() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    // Only texts shaped YYYY-MM-DD... (dashes at 4 and 7) are tried; anything else stays a string.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return value;
    // "2024-11-04" gives QDate(2024, 11, 4); "2024-13-04" gives month 13, an invalid date, and the
    // string stays as it is.
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    if (!date.isValid())
        return value;
    if (text.size() == 10)
        return date;
    // Needs at least 19 characters. Anything after the seconds is not read, so "2024-11-04
    // 10:22:05.123" becomes 10:22:05. Texts of 11 to 18 characters stay strings.
    if (text.size() >= 19 && (text[10] == u' ' || text[10] == u'T') && text[13] == u':' && text[16] == u':') {
        const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
        // Database moments carry no time zone; UTC here means "as stored", and spares the time-zone
        // look-up a local moment costs on every value.
        if (time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return value;
}

AdoError lostLinkError()
{
    // The error every operation raises once the link is dropped, by dropLink() or by a refused
    // commit.
    return AdoError{AdoErrorNumber::Unspecified, u"08S01"_s,
                    u"[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network "
                    u"documentation."_s,
                    11, ProviderSource};
}

} // namespace

AdoConnection::AdoConnection() : m_connectionName(nextConnectionName()) {}

AdoConnection::~AdoConnection()
{
    // The inner scope destroys the QSqlDatabase handle before removeDatabase(), since Qt expects
    // no live handle to a connection it removes.
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void AdoConnection::setConnectionString(const QString& text)
{
    // raise() rather than fail(): the refusal is not added to the error collection.
    if (m_open)
        raise(AdoError{AdoErrorNumber::ObjectOpen, QString(),
                       u"Operation is not allowed when the object is open."_s, 0, AdoSource});
    m_connectionString = text;
}

QSqlDatabase AdoConnection::database() const
{
    if (!m_open)
        return {};
    // The false argument fetches the registered connection without opening it.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Whoever uses the link directly works inside the transaction the program began.
    if (!m_linkDropped)
        m_engine->sendPending(db, nullptr);
    return db;
}

void AdoConnection::setCommandTimeout(int seconds)
{
    // Negative seconds become 0 (no limit). The value is kept while closed and applied by open().
    m_commandTimeout = std::max(seconds, 0);
    if (m_open && !m_linkDropped) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        m_engine->setCommandTimeout(db, m_commandTimeout);
    }
}

void AdoConnection::setIsolationLevel(int level)
{
    // Kept in every case; pushed to the server only over a live link.
    m_isolationLevel = level;
    if (m_open && !m_linkDropped) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        m_engine->setIsolationLevel(db, m_isolationLevel);
    }
}

void AdoConnection::setDefaultDatabase(const QString& name)
{
    // Raises when closed or when the link is dropped. The name is stored only after the engine
    // accepts it, so a failure leaves the previous default in place.
    QSqlDatabase db = usableDatabase(nullptr);
    AdoError error;
    if (!m_engine->useDatabase(db, name, &error))
        fail(error);
    m_defaultDatabase = name;
}

void AdoConnection::open(const QString& connectionString, const QString& user, const QString& password,
                         long /*options*/)
{
    if (m_open)
        raise(AdoError{AdoErrorNumber::ObjectOpen, QString(),
                       u"Operation is not allowed when the object is open."_s, 0, AdoSource});
    // An empty argument keeps the stored string. A given one replaces it, even if the open then
    // fails.
    if (!connectionString.isEmpty())
        m_connectionString = connectionString;
    m_errors.clear();

    ConnectionString parsed(m_connectionString);
    // User and password given apart take the place of those in the string.
    if (!user.isEmpty() || !password.isEmpty()) {
        // Entries are split at ';' and keyed by the trimmed, lower-cased text before the first
        // '='. A user key is dropped only when a user is given, a password key only when a
        // password is given. Example: "Server=s;UID=a;PWD=b" with user "c" gives
        // "Server=s;PWD=b;UId=c;". m_connectionString keeps the original.
        QString rebuilt;
        for (const QString& item : m_connectionString.split(u';', Qt::SkipEmptyParts)) {
            const QString key = item.section(u'=', 0, 0).trimmed().toLower();
            const bool isUser = key == u"uid" || key == u"user id" || key == u"user";
            const bool isPassword = key == u"pwd" || key == u"password";
            if ((isUser && !user.isEmpty()) || (isPassword && !password.isEmpty()))
                continue;
            rebuilt += item + u';';
        }
        if (!user.isEmpty())
            rebuilt += u"UId="_s + user + u';';
        if (!password.isEmpty())
            rebuilt += u"Pwd="_s + password + u';';
        parsed = ConnectionString(rebuilt);
    }

    AdoError error;
    std::unique_ptr<SqlEngine> engine = SqlEngine::forConnectionString(parsed, &error);
    // A null engine means no engine fits the string; `error` says why.
    if (!engine)
        fail(error);

    // Removing an earlier registration first means addDatabase always starts from a fresh
    // connection under this name.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    {
        // Scoped so the handle is gone before the removeDatabase() at the failure exit.
        QSqlDatabase db = QSqlDatabase::addDatabase(engine->driverName(), m_connectionName);
        // Invalid means Qt has no driver under the engine's driver name.
        if (!db.isValid()) {
            error = AdoError{AdoErrorNumber::Unspecified, u"IM002"_s,
                             u"Provider cannot be found. It may not be properly installed ("_s +
                                 engine->driverName() + u")."_s,
                             0, AdoSource};
        } else if (!engine->configure(db, parsed, &error)) {
            // error filled by the engine
        } else if (!db.open()) {
            error = engine->mapError(db.lastError());
        } else {
            // The time-out first: preparing the session may already wait for another workstation.
            engine->setCommandTimeout(db, m_commandTimeout);
            engine->setIsolationLevel(db, m_isolationLevel);
            engine->prepareOpened(db);
            // Success leaves error.number at 0; that number alone decides the failure exit below.
            error = AdoError{};
        }
    }
    if (error.number != 0) {
        // On failure the registration is removed and no member changes, so the connection stays
        // closed and can be opened again.
        QSqlDatabase::removeDatabase(m_connectionName);
        fail(error);
    }
    // State is set only after a successful open. The Oracle flag and the default database come
    // from the parsed string, rebuilt if a user or password was given.
    m_engine = std::move(engine);
    m_open = true;
    m_linkDropped = false;
    // Clearing the moved mark here means only a new open resets what databaseMoved() reports.
    m_databaseMoved = false;
    m_oracle = parsed.isOracle();
    m_defaultDatabase = parsed.database();
}

void AdoConnection::close()
{
    if (!m_open)
        raise(AdoError{AdoErrorNumber::ObjectClosed, QString(),
                       u"Operation is not allowed when the object is closed."_s, 0, AdoSource});
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    // The inner scope above freed the handle first, as in the destructor.
    QSqlDatabase::removeDatabase(m_connectionName);
    m_open = false;
    // m_databaseMoved is left as it is, so databaseMoved() stays true after close.
    m_linkDropped = false;
}

AdoRecordsetPtr AdoConnection::execute(const QString& statement, long* recordsAffected, long /*options*/)
{
    Result result;
    run(statement, &result, recordsAffected);
    // Without rows the recordset is empty and not tied to this connection. Otherwise it keeps a
    // raw pointer to this connection and the statement text.
    if (!result.hasRows)
        return std::make_shared<AdoRecordset>();
    auto recordset = AdoRecordset::fromRows(std::move(result.fields), std::move(result.values));
    recordset->m_connection = this;
    recordset->m_source = statement;
    return recordset;
}

void AdoConnection::executeScript(const QStringList& statements, std::vector<long>& recordsAffected)
{
    recordsAffected.clear();
    QStringList texts;
    for (const QString& statement : statements) {
        QStringList translated;
        try {
            // A translation that throws, or that gives zero or several engine statements, ends the
            // loop early. texts is then shorter than statements, and the one-text path is skipped.
            translated = m_engine->translate(statement);
        } catch (const RuntimeError&) {
            // run() reports it.
        }
        if (translated.size() != 1)
            break;
        texts.append(translated.front());
    }
    // An empty list skips both paths, leaving recordsAffected empty.
    if (!statements.isEmpty() && texts.size() == statements.size()) {
        QSqlDatabase db = usableDatabase(nullptr);
        AdoError error;
        // nullopt: the engine has no one-text path. true: every statement ran.
        const std::optional<bool> ran = m_engine->execScript(db, texts, recordsAffected, &error);
        if (ran) {
            // The statements are traced after the batch ran, since usableDatabase() was given
            // nothing to trace.
            if (m_tracer) {
                for (const QString& statement : statements)
                    m_tracer(statement);
            }
            if (*ran)
                return;
            // The failed statement is the one after the counts the engine returned, capped at the
            // last. With 5 statements and 2 counts, the third failed and recordsAffected keeps 2
            // entries.
            const std::size_t failed =
                std::min(recordsAffected.size(), static_cast<std::size_t>(statements.size() - 1));
            recordsAffected.resize(failed);
            m_errors.append(spelledAsWritten(error, statements[static_cast<qsizetype>(failed)]));
            raise(m_errors.front());
        }
    }
    // An engine that takes one statement at a time, a statement it runs as several or refuses, or a
    // text the server could not parse (nothing of it ran): one by one.
    recordsAffected.clear();
    // run() raises at the first failure, so recordsAffected then holds the counts of the
    // statements before it.
    for (const QString& statement : statements) {
        long affected = 0;
        run(statement, nullptr, &affected);
        recordsAffected.push_back(affected);
    }
}

void AdoConnection::beginTrans()
{
    transaction(SqlEngine::TransactionStep::Begin);
}

void AdoConnection::commitTrans()
{
    transaction(SqlEngine::TransactionStep::Commit);
}

void AdoConnection::rollbackTrans()
{
    transaction(SqlEngine::TransactionStep::Rollback);
}

void AdoConnection::transaction(SqlEngine::TransactionStep step)
{
    // A write the engine failed with a transaction it rolled back itself (disk full, for one) left
    // no transaction: rolling back is then done already, and that write's error, which the
    // operator must read, stays in the collection.
    using TransactionStep = SqlEngine::TransactionStep;
    // The check runs before usableDatabase(), which would clear the error collection. Only an
    // engine answer equal to false skips the rollback.
    if (step == TransactionStep::Rollback && m_open && !m_linkDropped &&
        m_engine->inTransaction(QSqlDatabase::database(m_connectionName, false)) == false)
        return;
    // The tracer sees the step under its T-SQL name, so a trace still shows where each
    // transaction begins and ends.
    static const QString traced[] = {u"BEGIN TRANSACTION"_s, u"COMMIT TRANSACTION"_s,
                                     u"ROLLBACK TRANSACTION"_s};
    // The step's value indexes the three names in the order Begin, Commit, Rollback.
    QSqlDatabase db = usableDatabase(&traced[static_cast<int>(step)]);
    AdoError refusal;
    // A refused commit rolls back and then closes the link. Both marks make later operations raise
    // the lost-link error and keep databaseMoved() true.
    if (step == TransactionStep::Commit && !m_engine->mayCommit(db, &refusal)) {
        db.rollback();
        // Nothing more may reach the file, and nothing of this connection may stay beside its path
        // for the next file there.
        m_engine->closeMovedDatabase(db);
        m_linkDropped = true;
        m_databaseMoved = true;
        fail(refusal);
    }
    AdoError error;
    if (!m_engine->transaction(db, step, &error))
        fail(error);
}

bool AdoConnection::databaseMoved() const
{
    // Once set, the moved mark holds until the next open. A closed or dropped connection otherwise
    // reports false without asking the engine.
    if (m_databaseMoved)
        return true;
    if (!m_open || m_linkDropped)
        return false;
    return !m_engine->mayCommit(QSqlDatabase::database(m_connectionName, false), nullptr);
}

bool AdoConnection::isOracle() const
{
    // Before open, the stored string is parsed again on each call.
    return m_open ? m_oracle : ConnectionString(m_connectionString).isOracle();
}

AdoRecordsetPtr AdoConnection::openSchema(int schema, const QStringList& restrictions)
{
    QSqlDatabase db = usableDatabase(nullptr);
    // Restrictions past the end read as empty. Index 0 is the catalogue, 2 the table and 3 the
    // column; index 1 is never read, and the schema is always "dbo".
    const auto restriction = [&](int i) { return i < restrictions.size() ? restrictions[i] : QString(); };
    const auto text = [](const QString& name) { return AdoField{name, AdoType::VarWChar, 128}; };
    std::vector<QVariant> rows;
    if (schema == SchemaTables) {
        for (const QString& table : m_engine->tables(db)) {
            // A table restriction matches whole names only, ignoring case.
            if (!restriction(2).isEmpty() && table.compare(restriction(2), Qt::CaseInsensitive) != 0)
                continue;
            rows.insert(rows.end(), {m_defaultDatabase, u"dbo"_s, table, u"TABLE"_s});
        }
        return AdoRecordset::fromRows(
            {text(u"TABLE_CATALOG"_s), text(u"TABLE_SCHEMA"_s), text(u"TABLE_NAME"_s), text(u"TABLE_TYPE"_s)},
            std::move(rows));
    }
    if (schema == SchemaColumns) {
        const QString table = restriction(2);
        // A named table is asked for its columns as given, without checking that it is listed.
        const QStringList tables = table.isEmpty() ? m_engine->tables(db) : QStringList{table};
        for (const QString& name : tables) {
            for (const QString& column : m_engine->columns(db, restriction(0), name)) {
                if (!restriction(3).isEmpty() && column.compare(restriction(3), Qt::CaseInsensitive) != 0)
                    continue;
                rows.insert(rows.end(), {restriction(0).isEmpty() ? m_defaultDatabase : restriction(0),
                                         u"dbo"_s, name, column});
            }
        }
        return AdoRecordset::fromRows({text(u"TABLE_CATALOG"_s), text(u"TABLE_SCHEMA"_s),
                                       text(u"TABLE_NAME"_s), text(u"COLUMN_NAME"_s)},
                                      std::move(rows));
    }
    // Any other schema number raises without adding to the error collection.
    raise(AdoError{AdoErrorNumber::Unspecified, u"HYC00"_s,
                   u"Object or provider is not capable of performing "
                   u"requested operation."_s,
                   0, ProviderSource});
}

std::optional<bool> AdoConnection::trySessionLock(const QString& name)
{
    QSqlDatabase db = usableDatabase(nullptr);
    AdoError error;
    const std::optional<bool> taken = m_engine->trySessionLock(db, name, &error);
    // false with error number 0 means another session holds the lock. false with an error raises.
    // nullopt is passed back.
    if (taken == false && error.number != 0)
        fail(error);
    return taken;
}

void AdoConnection::releaseSessionLock(const QString& name)
{
    // Releasing is silent when closed or when the link is dropped.
    if (!m_open || m_linkDropped)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_engine->releaseSessionLock(db, name);
}

void AdoConnection::dropLink()
{
    if (!m_open)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    db.close();
    // m_open stays true: close() still works, and every other operation raises the lost-link error
    // through usableDatabase().
    m_linkDropped = true;
}

void AdoConnection::run(const QString& statement, Result* result, long* recordsAffected)
{
    // The untranslated text is traced and the error collection cleared before anything runs.
    QSqlDatabase db = usableDatabase(&statement);
    long affected = 0;
    bool failed = false;
    // Like a server batch, a statement that fails does not stop the ones after it; the operation
    // then raises the first failure.
    QStringList engineStatements;
    try {
        engineStatements = m_engine->translate(statement);
    } catch (const RuntimeError& refused) {
        // The server's own refusal of a statement nested past its limits.
        fail(AdoError{refused.number(), u"42000"_s, refused.description(), NestedTooDeeply, ProviderSource});
    }
    for (const QString& engineStatement : std::as_const(engineStatements)) {
        QSqlQuery query(db);
        // Forward-only lets the driver hand rows over without keeping the ones already read.
        query.setForwardOnly(true);
        if (!m_engine->exec(query, engineStatement)) {
            m_errors.append(spelledAsWritten(m_engine->mapQueryError(query), statement));
            failed = true;
            // A failed engine statement is recorded and the next one still runs.
            continue;
        }
        // One text may hold statements that prepare the next (a lock taken first): each gives a
        // result of its own, and one whose rows have no columns is no recordset (no T-SQL
        // statement gives one).
        do {
            if (query.isSelect()) {
                AdoError unread;
                // Only the first row-returning statement with columns fills `result`. With a null
                // result, as executeScript passes, nothing is fetched.
                if (result && !result->hasRows && query.record().count() > 0 &&
                    !fetch(query, *result, &unread)) {
                    m_errors.append(spelledAsWritten(unread, statement));
                    failed = true;
                }
            } else if (query.numRowsAffected() > 0) {
                affected += query.numRowsAffected();
            }
        } while (query.nextResult());
        // Errors that come up while moving through the results are kept as well.
        if (query.lastError().isValid()) {
            m_errors.append(spelledAsWritten(m_engine->mapError(query.lastError()), statement));
            failed = true;
        }
    }
    // Once something failed, `recordsAffected` is left unwritten.
    if (failed)
        raise(m_errors.front());
    if (recordsAffected)
        *recordsAffected = affected;
}

void AdoConnection::runPrepared(const QString& engineStatement, const QList<QVariant>& values,
                                long* recordsAffected)
{
    QSqlDatabase db = usableDatabase(&engineStatement);
    AdoError held;
    // Work the engine holds pending is sent first; a failure there stops the statement.
    if (!m_engine->sendPending(db, &held))
        fail(held);
    QSqlQuery query(db);
    if (!query.prepare(engineStatement))
        fail(m_engine->mapQueryError(query));
    // Values are bound by position, in list order.
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(m_engine->mapQueryError(query));
    if (recordsAffected)
        *recordsAffected = query.numRowsAffected();
}

bool AdoConnection::fetch(QSqlQuery& query, Result& result, AdoError* error) const
{
    const QSqlRecord record = query.record();
    const int columns = record.count();
    result.hasRows = true;
    result.fields.reserve(columns);
    std::vector<int> dateColumns;
    for (int i = 0; i < columns; ++i) {
        const int type = m_engine->adoType(query, i);
        const QSqlField field = record.field(i);
        result.fields.append(AdoField{field.name(), type, m_engine->definedSize(query, i, field)});
        // Date columns are remembered by index so their text values can be converted after
        // fetching.
        if (type == AdoType::DBTimeStamp || type == AdoType::Date)
            dateColumns.push_back(i);
    }
    // Fetched: the engine filled the values and rows. Left: the generic loop below reads them.
    // Failed: `error` holds the cause.
    switch (m_engine->fetchAll(query, result.values, result.rows, error)) {
    case SqlEngine::FetchOutcome::Failed:
        return false;
    case SqlEngine::FetchOutcome::Fetched:
        break;
    case SqlEngine::FetchOutcome::Left:
        while (query.next()) {
            for (int i = 0; i < columns; ++i)
                result.values.push_back(query.value(i));
            ++result.rows;
        }
        break;
    }
    if (!dateColumns.empty()) {
        // run() fetches only when there are columns, so `start` always advances.
        for (std::size_t start = 0; start < result.values.size();
             start += static_cast<std::size_t>(columns)) {
            for (int i : dateColumns)
                result.values[start + static_cast<std::size_t>(i)] =
                    dateValue(result.values[start + static_cast<std::size_t>(i)]);
        }
    }
    return true;
}

QSqlDatabase AdoConnection::usableDatabase(const QString* traced)
{
    // A closed connection throws without touching the error collection. The tracer still sees a
    // statement meant for a dropped link before the lost-link error.
    requireOpen();
    m_errors.clear();
    if (m_tracer && traced)
        m_tracer(*traced);
    if (m_linkDropped)
        fail(lostLinkError());
    return QSqlDatabase::database(m_connectionName, false);
}

void AdoConnection::requireOpen() const
{
    // Thrown directly, so the closed state never enters the error collection.
    if (!m_open)
        throw RuntimeError(AdoErrorNumber::ConnectionClosed,
                           u"The connection cannot be used to perform this operation. It is either closed or "
                           u"invalid in this context."_s,
                           AdoSource);
}

void AdoConnection::fail(const AdoError& error)
{
    // fail() records the error and then raises it; raise() alone records nothing.
    m_errors.append(error);
    raise(error);
}

void AdoConnection::raise(const AdoError& error)
{
    throw error.toRuntimeError();
}
