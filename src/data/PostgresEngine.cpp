#include "data/PostgresEngine.h"

#include "data/AdoField.h"
#include "data/TsqlToPostgres.h"
#include "zimbrel2/Clock.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QtDebug>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every AdoError built in this file carries this text as its source.
const QString Source = u"Microsoft OLE DB Provider for SQL Server"_s;

// The arguments come in a different order than the AdoError fields: description and native number
// swap places.
AdoError adoError(long number, const QString& state, long native, const QString& description)
{
    return AdoError{number, state, description, native, Source};
}

// The fixed error for a link that drops mid-session.
AdoError lostConnection()
{
    return adoError(AdoErrorNumber::Unspecified, u"08S01"_s, 11,
                    u"[DBNETLIB][ConnectionRead (recv()).]General network error. Check your network "
                    u"documentation."_s);
}

// The fixed error for a server that cannot be reached or a connection setting that is unusable.
AdoError serverMissing()
{
    return adoError(AdoErrorNumber::Unspecified, u"08001"_s, 17,
                    u"[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied."_s);
}

// The first "quoted" name of a server message ('relation "ma_cuentas" does not exist').
QString quoted(const QString& message)
{
    // For example, 'relation "ma_cuentas" does not exist' gives ma_cuentas. A message with no
    // quoted name gives an empty text.
    static const QRegularExpression name(u"\"([^\"]*)\""_s);
    const QRegularExpressionMatch m = name.match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

// PostgreSQL type identifiers of the columns the program reads.
namespace Oid {
// Built-in type identifiers, compared with QSqlField::typeID() in adoType().
constexpr int Bool = 16;
constexpr int Bytea = 17;
constexpr int Int8 = 20;
constexpr int Int2 = 21;
constexpr int Int4 = 23;
constexpr int Text = 25;
constexpr int Float4 = 700;
constexpr int Float8 = 701;
constexpr int Money = 790;
constexpr int Bpchar = 1042;
constexpr int Varchar = 1043;
constexpr int Date = 1082;
constexpr int Time = 1083;
constexpr int Timestamp = 1114;
constexpr int TimestampTz = 1184;
constexpr int Numeric = 1700;
} // namespace Oid

// A link counts as lost on SQLSTATE class 08, on 57P01 to 57P03, or on libpq's own phrases, which
// may come with no state.
bool connectionLost(const QString& state, const QString& message)
{
    return state.startsWith(u"08") || state == u"57P01" || state == u"57P02" || state == u"57P03" ||
           message.contains(u"server closed the connection", Qt::CaseInsensitive) ||
           message.contains(u"no connection to the server", Qt::CaseInsensitive) ||
           message.contains(u"terminating connection", Qt::CaseInsensitive) ||
           message.contains(u"connection to server", Qt::CaseInsensitive);
}

} // namespace

bool PostgresEngine::isServerForm(const QString& server)
{
    return server.trimmed().startsWith(u"pg://", Qt::CaseInsensitive);
}

namespace {

// The two 32-bit keys of a session lock's name: the first names the program's locks, the second
// the lock itself.
std::pair<qint32, qint32> sessionLockKeys(const QString& name)
{
    // SHA-256 of the UTF-8 name. The second key is the digest's first four bytes read big-endian,
    // so the same name gives the same lock on every workstation.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    const auto key = [&digest](int at) {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<quint8>(digest[at + i]);
        return static_cast<qint32>(value);
    };
    return {0x54414C4F, key(0)}; // "TALO"
}

} // namespace

std::optional<bool> PostgresEngine::trySessionLock(QSqlDatabase& db, const QString& name,
                                                   AdoError* error) const
{
    // pg_try_advisory_lock does not wait: true when taken, false when another session holds it.
    // The lock belongs to the session and lasts until it is unlocked or the session ends.
    const auto [space, key] = sessionLockKeys(name);
    QSqlQuery query(db);
    query.prepare(u"SELECT pg_try_advisory_lock(?, ?)"_s);
    query.addBindValue(space);
    query.addBindValue(key);
    // A query that fails gives false, with the mapped error when error is given, the same result
    // as a lock held elsewhere.
    if (!query.exec() || !query.next()) {
        if (error)
            *error = mapError(query.lastError());
        return false;
    }
    return query.value(0).toBool();
}

void PostgresEngine::releaseSessionLock(QSqlDatabase& db, const QString& name) const
{
    const auto [space, key] = sessionLockKeys(name);
    QSqlQuery query(db);
    query.prepare(u"SELECT pg_advisory_unlock(?, ?)"_s);
    query.addBindValue(space);
    query.addBindValue(key);
    // A lost link has dropped it already.
    query.exec();
}

QString PostgresEngine::name() const
{
    return u"PostgreSQL"_s;
}

QString PostgresEngine::driverName() const
{
    return u"QPSQL"_s;
}

bool PostgresEngine::configure(QSqlDatabase& db, const ConnectionString& cs, AdoError* error) const
{
    // StrictMode rejects a loosely formed URL. A missing host or database name is reported as an
    // unreachable server.
    const QUrl url(cs.server().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || cs.database().isEmpty()) {
        if (error)
            *error = serverMissing();
        return false;
    }
    db.setHostName(url.host());
    // A server without a port gets DefaultPort.
    db.setPort(url.port(DefaultPort));
    db.setDatabaseName(cs.database());
    db.setUserName(cs.user());
    db.setPassword(cs.password());
    // libpq gives up connecting after 10 seconds.
    db.setConnectOptions(u"connect_timeout=10;application_name=talonex"_s);
    return true;
}

QString PostgresEngine::trailingBlanksTrigger(const QString& table)
{
    QString literal = table;
    // Quotes in the table name are doubled so it stays one literal. For example, O'X gives
    // ('O''X').
    literal.replace(u'\'', u"''"_s);
    return u"CALL "_s + QLatin1StringView(TrailingBlanksTrigger) + u"_en('"_s + literal + u"')"_s;
}

QStringList PostgresEngine::supportScript()
{
    // The collation and the operator are created only when absent, and the routines are created or
    // replaced, so running the list again on a prepared database is harmless.
    QStringList script = {
        // Case-insensitive ("ks-level2": letters and accents count, case does not) in Spanish order.
        u"DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'tsql_ci') THEN "
        u"CREATE COLLATION tsql_ci (provider = icu, locale = 'es-AR-u-ks-level2', deterministic = false); "
        u"END IF; END$$"_s,
        // charindex(needle, text[, start]): 1-based, without regard to case; 0 when absent.
        u"CREATE OR REPLACE FUNCTION charindex(needle text, haystack text, start integer DEFAULT 1) "
        u"RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN needle IS NULL OR haystack IS NULL "
        u"THEN NULL WHEN coalesce(start, 1) <= 1 THEN strpos(lower(haystack), lower(needle)) ELSE "
        u"CASE WHEN strpos(lower(substr(haystack, start)), lower(needle)) = 0 THEN 0 ELSE "
        u"strpos(lower(substr(haystack, start)), lower(needle)) + start - 1 END END $$"_s,
        // tsql_datetime(text, style): a date text in a CONVERT style; NULL when it is no date.
        u"CREATE OR REPLACE FUNCTION tsql_datetime(value text, style integer DEFAULT -1) "
        u"RETURNS timestamp LANGUAGE plpgsql IMMUTABLE AS $$ DECLARE s text := btrim(value); BEGIN "
        u"IF s IS NULL OR s = '' THEN RETURN NULL; END IF; "
        u"IF style IN (101, 1) THEN RETURN to_timestamp(s, 'MM/DD/YYYY HH24:MI:SS')::timestamp; END IF; "
        u"IF style IN (103, 104, 105, 3, 4, 5) OR (style = -1 AND s ~ '^\\d{1,2}[/.-]\\d{1,2}[/.-]\\d{2,4}') "
        u"THEN RETURN to_timestamp(s, 'DD/MM/YYYY HH24:MI:SS')::timestamp; END IF; "
        u"IF s ~ '^\\d{8}$' THEN RETURN to_timestamp(s, 'YYYYMMDD')::timestamp; END IF; "
        u"RETURN s::timestamp; EXCEPTION WHEN others THEN RETURN NULL; END $$"_s,
        // Texts are kept without their trailing blanks, which SQL Server's comparisons ignore: then
        // "=", "<>", the order and LIKE ignore them here too (literals compared with them lose
        // theirs in the translation). BEFORE INSERT OR UPDATE on every table with texts.
        u"CREATE OR REPLACE FUNCTION "_s + QLatin1StringView(TrailingBlanksTrigger) +
            u"() RETURNS trigger LANGUAGE plpgsql AS $$ DECLARE fila jsonb := to_jsonb(NEW); "
            u"cambios jsonb := '{}'; clave text; valor jsonb; BEGIN "
            u"FOR clave, valor IN SELECT * FROM jsonb_each(fila) LOOP "
            u"IF jsonb_typeof(valor) = 'string' AND right(valor #>> '{}', 1) = ' ' THEN "
            u"cambios := cambios || jsonb_build_object(clave, rtrim(valor #>> '{}', ' ')); END IF; END LOOP; "
            u"IF cambios <> '{}' THEN NEW := jsonb_populate_record(NEW, cambios); END IF; "
            u"RETURN NEW; END $$"_s,
        // The trigger of one table, fired only when a text of the row ends in a blank: the
        // condition is a plain expression the server checks without running the function, so
        // the rows written with no such text (nearly all) cost no procedural code. Made again
        // when a column is added, so that it covers every text column.
        u"CREATE OR REPLACE PROCEDURE "_s + QLatin1StringView(TrailingBlanksTrigger) +
            u"_en(tabla regclass) LANGUAGE plpgsql AS $$ DECLARE condicion text; BEGIN "
            u"SELECT string_agg(format('right(NEW.%I, 1) COLLATE \"C\" = '' ''', attname), ' OR ' "
            u"ORDER BY attnum) INTO condicion FROM pg_attribute WHERE attrelid = tabla AND attnum > 0 "
            u"AND NOT attisdropped AND atttypid IN ('text'::regtype, 'character varying'::regtype); "
            u"IF condicion IS NULL THEN "
            u"EXECUTE format('DROP TRIGGER IF EXISTS "_s +
            QLatin1StringView(TrailingBlanksTrigger) +
            u" ON %s', tabla); ELSE "
            u"EXECUTE format('CREATE OR REPLACE TRIGGER "_s +
            QLatin1StringView(TrailingBlanksTrigger) +
            u" BEFORE INSERT OR UPDATE ON %s FOR EACH ROW WHEN (%s) EXECUTE FUNCTION "_s +
            QLatin1StringView(TrailingBlanksTrigger) + u"()', tabla, condicion); END IF; END $$"_s,
        // "+" between two texts concatenates, as on SQL Server.
        u"DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '+' AND "
        u"oprleft = 'text'::regtype AND oprright = 'text'::regtype) THEN "
        u"CREATE OPERATOR + (LEFTARG = text, RIGHTARG = text, FUNCTION = textcat); END IF; END$$"_s,
    };
    // LTRIM and RTRIM of a number trim its text, as SQL Server converts it (one per type, so that
    // none of them is a nearer match than another).
    for (const char* type : {"smallint", "integer", "bigint", "numeric"}) {
        // Two functions for each of four types, eight statements in all, appended after the fixed
        // ones.
        for (const char* function : {"ltrim", "rtrim"})
            script.append(u"CREATE OR REPLACE FUNCTION "_s + QLatin1StringView(function) + u"(value "_s +
                          QLatin1StringView(type) +
                          u") RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT value::text $$"_s);
    }
    return script;
}

void PostgresEngine::prepareOpened(QSqlDatabase& db) const
{
    QSqlQuery query(db);
    // DMY makes the server read an ambiguous date text day first.
    if (!query.exec(u"SET DateStyle = 'ISO, DMY'"_s) || !query.exec(u"SET client_min_messages = warning"_s))
        qWarning("PostgreSQL: session settings not applied: %s", qUtf8Printable(query.lastError().text()));
    // The probe covers the four routines and the collation. When all of them exist, the script is
    // not run on this connection.
    if (query.exec(
            u"SELECT to_regproc('tsql_datetime') IS NOT NULL AND to_regproc('charindex') IS NOT NULL "
            u"AND to_regproc('"_s +
            QLatin1StringView(TrailingBlanksTrigger) + u"') IS NOT NULL AND to_regproc('"_s +
            QLatin1StringView(TrailingBlanksTrigger) +
            u"_en') IS NOT NULL AND EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'tsql_ci')"_s) &&
        query.next() && query.value(0).toBool())
        return;
    // Statements run one at a time, so one failure only logs and the rest still run.
    for (const QString& statement : supportScript()) {
        // Another workstation creating them at the same moment is no failure: they exist then.
        if (!query.exec(statement))
            qWarning("PostgreSQL: %s", qUtf8Printable(query.lastError().text()));
    }
}

bool PostgresEngine::transaction(QSqlDatabase& db, TransactionStep step, AdoError* error) const
{
    // Begin sends nothing yet: it only marks this connection, so the next statement can carry its
    // BEGIN.
    if (step == TransactionStep::Begin) {
        m_beginPending.insert(db.driver());
        return true;
    }
    // A commit or rollback while the BEGIN is still held reports success without any round trip,
    // because the server never opened a transaction.
    if (m_beginPending.remove(db.driver()))
        return true;
    return SqlEngine::transaction(db, step, error);
}

std::optional<bool> PostgresEngine::inTransaction(const QSqlDatabase& db) const
{
    // True while a BEGIN is held for this connection; otherwise nullopt.
    if (m_beginPending.contains(db.driver()))
        return true;
    return std::nullopt;
}

bool PostgresEngine::exec(QSqlQuery& query, const QString& statement) const
{
    // Counted once per call, even when the fallback below sends two texts.
    countSent();
    if (!m_beginPending.remove(query.driver()))
        return query.exec(statement);
    // The held BEGIN is consumed and sent in the same text as the statement, saving a round trip.
    if (query.exec(u"BEGIN; "_s + statement))
        return true;
    // The server parses a whole text before it runs any of it: a statement it cannot parse took
    // the BEGIN down with it. The transaction then opens on its own and the statement fails
    // inside it, as it would have after a BEGIN of its own.
    QSqlQuery begin(query.driver()->createResult());
    // The separate BEGIN uses a fresh result on the same driver, and so the same connection.
    if (!begin.exec(u"BEGIN"_s))
        return false;
    return query.exec(statement);
}

std::optional<bool> PostgresEngine::execScript(QSqlDatabase& db, const QStringList& texts,
                                               std::vector<long>& affected, AdoError* error) const
{
    // All texts go in one round trip, joined by "; ". The result is true with one entry per text
    // in affected, false with error on a failure, or nullopt when the caller must send the texts
    // one by one.
    affected.clear();
    const bool begin = m_beginPending.remove(db.driver());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    countSent();
    if (!query.exec((begin ? u"BEGIN; "_s : QString()) + texts.join(u"; "_s))) {
        // The server parses the whole text before it runs any of it: after a BEGIN, which cannot
        // fail, and for a syntax error, nothing ran. The texts then go one by one, so that the one
        // the server cannot parse is named. Otherwise the first text failed.
        if (begin || query.lastError().nativeErrorCode() == u"42601") {
            if (begin)
                m_beginPending.insert(db.driver());
            return std::nullopt;
        }
        if (error)
            *error = mapQueryError(query);
        return false;
    }
    // When a BEGIN led the text, its result comes first and is skipped.
    bool beginResult = begin;
    do {
        if (beginResult) {
            beginResult = false;
            continue;
        }
        // The locks the translation puts before a statement give rows without columns, which no
        // statement of the program gives.
        if (query.isSelect() && query.record().isEmpty())
            continue;
        // A non-select's count of -1 (unknown) is clamped to 0; a select counts 0.
        affected.push_back(query.isSelect() ? 0 : std::max(0, query.numRowsAffected()));
    } while (query.nextResult());
    // nextResult() stops at the first failing statement, which leaves its error here.
    if (query.lastError().isValid()) {
        if (error)
            *error = mapError(query.lastError());
        return false;
    }
    // For example, 3 texts with 2 results give "[PostgreSQL] 3 statements gave 2 results.".
    if (affected.size() != static_cast<std::size_t>(texts.size())) {
        if (error)
            *error = adoError(AdoErrorNumber::Unspecified, u"HY000"_s, 0,
                              u"[PostgreSQL] "_s + QString::number(texts.size()) + u" statements gave "_s +
                                  QString::number(affected.size()) + u" results."_s);
        return false;
    }
    return true;
}

bool PostgresEngine::sendPending(QSqlDatabase& db, AdoError* error) const
{
    // Sends a held BEGIN on its own. With nothing held it returns true without a round trip.
    if (!m_beginPending.remove(db.driver()))
        return true;
    QSqlQuery begin(db);
    if (begin.exec(u"BEGIN"_s))
        return true;
    if (error)
        *error = mapError(begin.lastError());
    return false;
}

void PostgresEngine::setCommandTimeout(QSqlDatabase& db, int seconds) const
{
    QSqlQuery query(db);
    // Seconds become milliseconds in 64 bits, so a large value does not overflow an int; a
    // negative value counts as 0, which PostgreSQL reads as no limit.
    if (!query.exec(u"SET statement_timeout = "_s + QString::number(qint64(std::max(seconds, 0)) * 1000)))
        qWarning("PostgreSQL: command time-out not applied: %s", qUtf8Printable(query.lastError().text()));
}

void PostgresEngine::setIsolationLevel(QSqlDatabase& db, int adoLevel) const
{
    QString level;
    switch (adoLevel) {
    case 256: // adXactReadUncommitted: PostgreSQL reads committed rows at its lowest level
        level = u"READ UNCOMMITTED"_s;
        break;
    case 4096: // adXactReadCommitted
        level = u"READ COMMITTED"_s;
        break;
    case 65536: // adXactRepeatableRead
        level = u"REPEATABLE READ"_s;
        break;
    case 1048576: // adXactSerializable
        level = u"SERIALIZABLE"_s;
        break;
    default: // unspecified or chaos: the server's own
        return;
    }
    QSqlQuery query(db);
    // Setting the session characteristics applies to every later transaction of this session.
    // Values not listed above leave the server's default in place.
    if (!query.exec(u"SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL "_s + level))
        qWarning("PostgreSQL: isolation level not applied: %s", qUtf8Printable(query.lastError().text()));
}

QStringList PostgresEngine::translate(const QString& tsql) const
{
    // The current time from Clock goes along with the text.
    return TsqlToPostgres::translate(tsql, Clock::now());
}

AdoError PostgresEngine::mapError(const QSqlError& error) const
{
    // Order matters: connection failures are tested first on the whole text, since libpq reports
    // them without SQLSTATE; then lost links, then stateless login failures, then each SQLSTATE.
    const QString state = error.nativeErrorCode();
    // The server's own message is preferred; the driver's text is used when the server gave none.
    const QString message = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    const QString all = error.text();
    if (all.contains(u"Connection refused") || all.contains(u"could not connect") ||
        all.contains(u"could not translate host name") || all.contains(u"timeout expired") ||
        (all.contains(u"connection to server at") && all.contains(u"failed:") && !all.contains(u"FATAL")))
        return serverMissing();
    // "does not exist" and "authentication" are excluded so login failures, whose text can also
    // mention the connection to the server, reach the checks below.
    if (connectionLost(state, all) && !all.contains(u"does not exist") && !all.contains(u"authentication"))
        return lostConnection();
    if (state.isEmpty()) {
        // The connection was refused before any statement: which database, which login.
        if (all.contains(u"database \"") && all.contains(u"does not exist"))
            return adoError(AdoErrorNumber::LoginFailed, u"42000"_s, NativeError::CannotOpenDatabase,
                            u"Cannot open database \""_s + quoted(all) +
                                u"\" requested by the login. The login failed."_s);
        if (all.contains(u"authentication failed") || all.contains(u"role \""))
            return adoError(AdoErrorNumber::LoginFailed, u"28000"_s, NativeError::LoginFailed,
                            u"Login failed for user '"_s + quoted(all) + u"'."_s);
        if (error.type() == QSqlError::ConnectionError)
            return serverMissing();
        return adoError(AdoErrorNumber::Unspecified, u"HY000"_s, 0, u"[PostgreSQL] "_s + all);
    }
    // The quoted name is taken from the server message and used by most of the messages below.
    const QString name = quoted(message);
    if (state == u"42P01")
        return adoError(AdoErrorNumber::NoSuchTable, u"42S02"_s, NativeError::InvalidObjectName,
                        u"Invalid object name '"_s + name + u"'."_s);
    // For example, 'column "valor" does not exist' and 'column t.valor does not exist' both give
    // valor. Without a match, the first quoted name is used.
    if (state == u"42703") {
        static const QRegularExpression column(
            u"column (?:\"?[\\w ]+\"?\\.)?\"?([^\" ]+)\"? does not exist"_s);
        const QRegularExpressionMatch m = column.match(message);
        return adoError(AdoErrorNumber::CommandText, u"42S22"_s, NativeError::InvalidColumnName,
                        u"Invalid column name '"_s + (m.hasMatch() ? m.captured(1) : name) + u"'."_s);
    }
    if (state == u"23505") {
        // For example, "ma_cuentas_pkey" names object 'dbo.ma_cuentas': the last five characters,
        // "_pkey", are dropped.
        if (name.endsWith(u"_pkey"))
            return adoError(AdoErrorNumber::Integrity, u"23000"_s, NativeError::DuplicateKey,
                            u"Violation of PRIMARY KEY constraint '"_s + name +
                                u"'. Cannot insert duplicate key in object 'dbo."_s +
                                name.left(name.size() - 5) + u"'."_s);
        if (name.endsWith(u"_key"))
            return adoError(AdoErrorNumber::Integrity, u"23000"_s, NativeError::DuplicateKey,
                            u"Violation of UNIQUE KEY constraint '"_s + name +
                                u"'. Cannot insert duplicate key in object '"_s + name + u"'."_s);
        return adoError(AdoErrorNumber::Integrity, u"23000"_s, NativeError::UniqueIndex,
                        u"Cannot insert duplicate key row in object with unique index '"_s + name + u"'."_s);
    }
    if (state == u"22001")
        // The server's own words give the size that was passed.
        return adoError(AdoErrorNumber::DataOverflow, u"22001"_s, NativeError::Truncation,
                        u"String or binary data would be truncated ([PostgreSQL] "_s + message + u")."_s);
    // Deadlocks (40P01) and serialization failures (40001) are both reported as a deadlock.
    if (state == u"40P01" || state == u"40001")
        return adoError(AdoErrorNumber::Unspecified, u"40001"_s, 1205,
                        u"Transaction was deadlocked on lock resources with another process and has been "
                        u"chosen as the deadlock victim. Rerun the transaction."_s);
    if (state == u"57014") {
        // statement_timeout holds the command time-out; any other cancel is the operator's or an
        // administrator's.
        if (message.contains(u"statement timeout"))
            return adoError(AdoErrorNumber::Timeout, u"HYT00"_s, 0, u"Query timeout expired"_s);
        return adoError(AdoErrorNumber::Unspecified, u"HY008"_s, 0, u"Operation canceled"_s);
    }
    // lock_not_available becomes the lock-timeout message.
    if (state == u"55P03")
        return adoError(AdoErrorNumber::Unspecified, u"HYT00"_s, 1222,
                        u"Lock request time out period exceeded."_s);
    if (state == u"23503" || state == u"23514")
        return adoError(AdoErrorNumber::Integrity, u"23000"_s, NativeError::ReferenceViolation,
                        u"The statement conflicted with a "_s +
                            (state == u"23503" ? u"FOREIGN KEY"_s : u"CHECK"_s) + u" constraint \""_s + name +
                            u"\"."_s);
    if (state == u"23502")
        return adoError(AdoErrorNumber::Integrity, u"23000"_s, NativeError::NullNotAllowed,
                        u"Cannot insert the value NULL into column '"_s + name +
                            u"'; column does not allow nulls."_s);
    if (state == u"42601")
        return adoError(AdoErrorNumber::CommandText, u"42000"_s, NativeError::SyntaxError,
                        name.isEmpty() ? u"Incorrect syntax near the end of the statement."_s
                                       : u"Incorrect syntax near '"_s + name + u"'."_s);
    if (state == u"42P07")
        return adoError(AdoErrorNumber::CommandText, u"42S01"_s, 2714,
                        u"There is already an object named '"_s + name + u"' in the database."_s);
    if (state == u"42701")
        return adoError(AdoErrorNumber::CommandText, u"42S21"_s, 2705,
                        u"Column names in each table must be unique. Column name '"_s + name +
                            u"' is specified more than once."_s);
    if (state == u"42883")
        return adoError(AdoErrorNumber::CommandText, u"42000"_s, 195, u"[PostgreSQL] "_s + message);
    if (state == u"25P02")
        return adoError(
            AdoErrorNumber::Unspecified, u"25000"_s, 3930,
            u"The current transaction cannot be committed and cannot support operations that write "
            u"into the log file. Roll back the transaction."_s);
    // Invalid text representation, invalid date format and date field overflow become one
    // conversion error.
    if (state == u"22P02" || state == u"22007" || state == u"22008")
        return adoError(AdoErrorNumber::CommandText, u"22018"_s, 245, u"[PostgreSQL] "_s + message);
    // Any other state keeps the server's own SQLSTATE and message.
    return adoError(AdoErrorNumber::Unspecified, state, 0, u"[PostgreSQL] "_s + message);
}

int PostgresEngine::adoType(const QSqlQuery& query, int column) const
{
    // The type comes from the column's PostgreSQL type identifier; any type not listed is left to
    // the base class.
    switch (query.record().field(column).typeID()) {
    case Oid::Bool:
        return AdoType::Boolean;
    case Oid::Int2:
        return AdoType::SmallInt;
    case Oid::Int4:
        return AdoType::Integer;
    case Oid::Int8:
        return AdoType::BigInt;
    case Oid::Float4:
        return AdoType::Single;
    case Oid::Float8:
        return AdoType::Double;
    case Oid::Money:
        return AdoType::Currency;
    case Oid::Numeric:
        return AdoType::Numeric;
    case Oid::Bpchar:
        return AdoType::Char;
    case Oid::Varchar:
    case Oid::Text:
        return AdoType::VarChar;
    case Oid::Date:
    case Oid::Timestamp:
    case Oid::TimestampTz:
        return AdoType::DBTimeStamp;
    case Oid::Time:
        return 134; // adDBTime
    case Oid::Bytea:
        return AdoType::LongVarBinary;
    default:
        return SqlEngine::adoType(query, column);
    }
}

// A null bool stays null. Every other value, and the column argument, pass through unused.
QVariant PostgresEngine::toEngineValue(const QVariant& value, int) const
{
    // The flags are whole numbers 0 and 1, as SQL Server's bit columns.
    if (value.metaType().id() == QMetaType::Bool && !value.isNull())
        return value.toBool() ? 1 : 0;
    return value;
}

QStringList PostgresEngine::tables(const QSqlDatabase& db) const
{
    QStringList names;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Only the public schema is listed, sorted by name. A failed query gives an empty list.
    if (query.exec(u"SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                   u"ORDER BY table_name"_s)) {
        while (query.next())
            names.append(query.value(0).toString());
    }
    return names;
}

// The catalog argument is ignored. For example, "dbo.[Ma_Cuentas]" loses its owner and delimiters
// and is looked up as ma_cuentas, since unquoted names are stored in lower case.
QStringList PostgresEngine::columns(const QSqlDatabase& db, const QString&, const QString& table) const
{
    QString name = table.trimmed();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    if (name.size() >= 2 && (name.startsWith(u'[') || name.startsWith(u'"')))
        name = name.mid(1, name.size() - 2);
    QStringList names;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(u"SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' "
                  u"AND table_name = ? ORDER BY ordinal_position"_s);
    query.addBindValue(name.toLower());
    if (query.exec()) {
        while (query.next())
            names.append(query.value(0).toString());
    }
    return names;
}

bool PostgresEngine::useDatabase(QSqlDatabase& db, const QString& name, AdoError* error) const
{
    // There is no switching between databases: the call succeeds only for an empty name or the
    // current database's name, compared without regard to case.
    QString wanted = name.trimmed();
    if (wanted.size() >= 2 && (wanted.startsWith(u'[') || wanted.startsWith(u'"')))
        wanted = wanted.mid(1, wanted.size() - 2);
    if (wanted.isEmpty() || wanted.compare(db.databaseName(), Qt::CaseInsensitive) == 0)
        return true;
    if (error)
        *error = adoError(AdoErrorNumber::CommandText, u"42000"_s, 911,
                          u"Database '"_s + wanted +
                              u"' does not exist. Make sure that the name is entered correctly."_s);
    return false;
}
