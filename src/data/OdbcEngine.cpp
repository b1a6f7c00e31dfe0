#include "data/OdbcEngine.h"

#include "data/AdoField.h"
#include "data/OracleDialect.h"
#include "data/PostgresEngine.h"
#include "data/SqliteEngine.h"
#include "data/TsqlToSqlite.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QtDebug>

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString SqlServerSource = u"Microsoft OLE DB Provider for SQL Server"_s;
const QString OracleSource = u"OraOLEDB"_s;

// An ODBC connection-string value; braces when it holds what would end or split it.
QString odbcValue(const QString& value)
{
    static const QRegularExpression special(u"[;{}=]|^\\s|\\s$"_s);
    if (!special.match(value).hasMatch())
        return value;
    QString escaped = value;
    escaped.replace(u"}"_s, u"}}"_s);
    return u'{' + escaped + u'}';
}

struct ServerAddress
{
    QString host;
    QString port; // empty with a named instance: the server's browser service gives it
};

ServerAddress sqlServerAddress(QString server)
{
    server = server.trimmed();
    if (server.startsWith(u"tcp:", Qt::CaseInsensitive))
        server = server.mid(4);
    ServerAddress address{server, u"1433"_s};
    if (const qsizetype comma = server.indexOf(u','); comma >= 0) {
        address = {server.left(comma).trimmed(), server.mid(comma + 1).trimmed()};
    } else if (const qsizetype colon = server.lastIndexOf(u':'); colon > 0) {
        bool number = false;
        server.mid(colon + 1).toInt(&number);
        if (number)
            address = {server.left(colon).trimmed(), server.mid(colon + 1).trimmed()};
    }
    QString instance;
    if (const qsizetype slash = address.host.indexOf(u'\\'); slash >= 0) {
        instance = address.host.mid(slash);
        address.host.truncate(slash);
        if (address.port == u"1433")
            address.port.clear();
    }
    if (address.host.isEmpty() || address.host == u"." ||
        address.host.compare(u"(local)", Qt::CaseInsensitive) == 0)
        address.host = u"localhost"_s;
    address.host += instance;
    return address;
}

// The messages of the driver's diagnostic records: each starts with its "[vendor][component]" tags.
QStringList diagnosticMessages(const QString& text)
{
    static const QRegularExpression tags(u"(?:\\[[^\\]]*\\])+"_s);
    QStringList messages;
    for (const QString& piece : text.split(tags, Qt::SkipEmptyParts)) {
        const QString message = piece.trimmed();
        if (!message.isEmpty())
            messages.append(message);
    }
    return messages;
}

struct Pattern
{
    QStringView text;
    long native;
};

// The server's messages, by what they say, for drivers that report another record's code.
long nativeOfMessage(const QString& message)
{
    static constexpr Pattern patterns[] = {
        {u"Violation of PRIMARY KEY constraint", 2627},
        {u"Violation of UNIQUE KEY constraint", 2627},
        {u"Cannot insert duplicate key row", 2601},
        {u"conflicted with the FOREIGN KEY", 547},
        {u"conflicted with the REFERENCE", 547},
        {u"conflicted with the CHECK", 547},
        {u"Cannot insert the value NULL", 515},
        {u"would be truncated", 8152},
        {u"Invalid object name", 208},
        {u"Invalid column name", 207},
        {u"Incorrect syntax near the keyword", 156},
        {u"Incorrect syntax near", 102},
        {u"Login failed", 18456},
        {u"Cannot open database", 4060},
        {u"Lock request time out", 1222},
        {u"does not exist. Make sure that the name is entered correctly", 911},
    };
    for (const Pattern& p : patterns) {
        if (message.contains(p.text, Qt::CaseInsensitive))
            return p.native;
    }
    return 0;
}

// Oracle's "ORA-nnnnn" as SQL Server's number.
long nativeOfOracle(const QString& text)
{
    static const QRegularExpression ora(u"ORA-(\\d{5})"_s);
    const QRegularExpressionMatch m = ora.match(text);
    if (!m.hasMatch())
        return 0;
    switch (m.captured(1).toInt()) {
    case 1:
        return 2627;
    case 2291:
    case 2292:
    case 2290:
        return 547;
    case 1400:
    case 1407:
        return 515;
    case 12899:
    case 1401:
        return 8152;
    case 942:
        return 208;
    case 904:
        return 207;
    case 900:
    case 907:
    case 917:
    case 921:
    case 923:
    case 933:
    case 936:
        return 102;
    case 1017:
        return 18456;
    case 12154:
    case 12514:
    case 12541:
        return 4060;
    case 54:
    case 30006:
        return 1222;
    default:
        return 0;
    }
}

// The number and SQL state the SQL Server provider gives with a native code.
std::pair<long, QString> numberAndState(long native, bool serverMessage)
{
    switch (native) {
    case 2627:
    case 2601:
    case 547:
    case 515:
        return {AdoErrorNumber::Integrity, u"23000"_s};
    case 8152:
        return {AdoErrorNumber::DataOverflow, u"22001"_s};
    case 208:
        return {AdoErrorNumber::NoSuchTable, u"42S02"_s};
    case 207:
        return {AdoErrorNumber::CommandText, u"42S22"_s};
    case 18456:
        return {AdoErrorNumber::LoginFailed, u"28000"_s};
    case 4060:
        return {AdoErrorNumber::LoginFailed, u"42000"_s};
    case 1222:
        return {AdoErrorNumber::Unspecified, u"HYT00"_s};
    default:
        // Errors raised by a statement on the server are "errors in the command text"; anything
        // without a server code is the driver's or the network's.
        if (native > 0 && serverMessage)
            return {AdoErrorNumber::CommandText, u"42000"_s};
        return {AdoErrorNumber::Unspecified, u"HY000"_s};
    }
}

bool isSqlState(QStringView token)
{
    return token.size() == 5 && std::all_of(token.begin(), token.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
           });
}

constexpr QStringView DataSourcePrefix = u"odbc://";

// The ODBC handle Qt's driver or result holds; null when there is none (the connection is closed).
SQLHANDLE odbcHandle(const QVariant& handle)
{
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

SQLHDBC connectionHandle(const QSqlDatabase& db)
{
    return db.isOpen() && db.driver() ? odbcHandle(db.driver()->handle()) : nullptr;
}

bool succeeded(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// One diagnostic record of a handle.
struct Diagnostic
{
    QString state;
    long native = 0;
    QString message;
};

QList<Diagnostic> diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QList<Diagnostic> records;
    if (!handle)
        return records;
    for (SQLSMALLINT record = 1; record < 32; ++record) {
        std::array<SQLCHAR, SQL_SQLSTATE_SIZE + 1> state{};
        SQLINTEGER native = 0;
        std::array<SQLCHAR, 2048> message{};
        SQLSMALLINT length = 0;
        if (!succeeded(SQLGetDiagRec(type, handle, record, state.data(), &native, message.data(),
                                     static_cast<SQLSMALLINT>(message.size()), &length)))
            break;
        records.append({QString::fromLatin1(reinterpret_cast<const char*>(state.data())), long(native),
                        QString::fromUtf8(reinterpret_cast<const char*>(message.data()),
                                          std::min<qsizetype>(length, message.size() - 1))});
    }
    return records;
}

// The message without the driver's "[vendor][component]" tags in front.
QString untagged(const QString& message)
{
    static const QRegularExpression tags(u"^(?:\\[[^\\]]*\\])+\\s*"_s);
    return QString(message).remove(tags).trimmed();
}

AdoError queryTimeout(const QString& source)
{
    return AdoError{AdoErrorNumber::Timeout, u"HYT00"_s, u"Query timeout expired"_s, 0, source};
}

// A PostgreSQL server's failure, read as its own engine reads it, from the SQL state psqlODBC passes
// on. The link's and the statement time-out's states are the driver's or mapped here.
AdoError postgresError(const SqlEngine& dialect, const QString& state, const QString& message,
                       QSqlError::ErrorType type)
{
    if (state == u"HYT00" || state == u"HYT01" || state == u"57014")
        return queryTimeout(SqlServerSource);
    QString text = message;
    static const QRegularExpression severity(u"^(?:ERROR|FATAL|PANIC):\\s*"_s);
    text.remove(severity);
    // psqlODBC adds what the driver did to the server's message.
    static const QRegularExpression driverTail(u";?\\s*\\n?Error while (?:executing|preparing) the query$"_s);
    text.remove(driverTail);
    const bool odbcState = state.startsWith(u"HY") || state.startsWith(u"IM") || state.startsWith(u"01");
    if (state.startsWith(u"08"))
        return AdoError{AdoErrorNumber::Unspecified, u"08S01"_s,
                        u"[DBNETLIB][ConnectionRead (recv()).]General network error. Check your network "
                        u"documentation."_s,
                        11, SqlServerSource};
    return dialect.mapError(QSqlError(QString(), text, type, odbcState ? QString() : state));
}

// An entry of a data source of the ODBC configuration; "" when it has none.
QString dataSourceEntry(const QString& dsn, const char* key)
{
    std::array<char, 1024> value{};
    const QByteArray section = dsn.toLocal8Bit();
    const int length =
        SQLGetPrivateProfileString(section.constData(), key, "", value.data(), int(value.size()), "odbc.ini");
    return length > 0 ? QString::fromLocal8Bit(value.data(), length) : QString();
}

// SQLite's extended result code of a constraint failure, which its ODBC driver reports only by
// the primary code and the message.
int sqliteConstraintCode(const QString& message)
{
    static constexpr std::pair<QStringView, int> kinds[] = {
        {u"UNIQUE constraint failed", SQLITE_CONSTRAINT_UNIQUE},
        {u"PRIMARY KEY constraint failed", SQLITE_CONSTRAINT_PRIMARYKEY},
        {u"NOT NULL constraint failed", SQLITE_CONSTRAINT_NOTNULL},
        {u"CHECK constraint failed", SQLITE_CONSTRAINT_CHECK},
        {u"FOREIGN KEY constraint failed", SQLITE_CONSTRAINT_FOREIGNKEY},
    };
    for (const auto& [said, code] : kinds) {
        if (message.startsWith(said))
            return code;
    }
    return SQLITE_CONSTRAINT;
}

// An integer attribute value as ODBC takes it: in the place of the pointer argument.
SQLPOINTER attributeValue(SQLULEN value)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): ODBC's calling convention
    return reinterpret_cast<SQLPOINTER>(value);
}

// ADO's isolation codes and ODBC's, weakest first.
struct IsolationLevel
{
    int ado;
    SQLUINTEGER odbc;
};
constexpr IsolationLevel IsolationLevels[] = {
    {256, SQL_TXN_READ_UNCOMMITTED},
    {4096, SQL_TXN_READ_COMMITTED},
    {65536, SQL_TXN_REPEATABLE_READ},
    {1048576, SQL_TXN_SERIALIZABLE},
};

} // namespace

OdbcEngine::OdbcEngine(Server server)
    : m_server(server), m_dbms(server == Server::Oracle ? Dbms::Oracle : Dbms::SqlServer)
{
}

OdbcEngine::~OdbcEngine() = default;

bool OdbcEngine::isServerForm(const QString& server)
{
    return server.trimmed().startsWith(DataSourcePrefix, Qt::CaseInsensitive);
}

OdbcEngine::Dbms OdbcEngine::dbmsOfName(QStringView dbmsName)
{
    if (dbmsName.contains(u"Oracle", Qt::CaseInsensitive))
        return Dbms::Oracle;
    if (dbmsName.contains(u"PostgreSQL", Qt::CaseInsensitive))
        return Dbms::PostgreSQL;
    if (dbmsName.contains(u"SQLite", Qt::CaseInsensitive))
        return Dbms::SQLite;
    return Dbms::SqlServer;
}

QString OdbcEngine::name() const
{
    switch (m_dbms) {
    case Dbms::Oracle:
        return u"Oracle"_s;
    case Dbms::PostgreSQL:
        return u"PostgreSQL"_s;
    case Dbms::SQLite:
        return u"SQLite"_s;
    case Dbms::SqlServer:
        break;
    }
    return u"SQL Server"_s;
}

QString OdbcEngine::driverName() const
{
    return u"QODBC"_s;
}

bool OdbcEngine::configure(QSqlDatabase& db, const ConnectionString& cs, AdoError* error) const
{
    QStringList parts;
    m_database = cs.database();
    if (m_server == Server::DataSource) {
        QString dsn = cs.value({u"DSN"});
        if (isServerForm(cs.server()))
            dsn = cs.server().trimmed().mid(DataSourcePrefix.size());
        if (dsn.isEmpty()) {
            if (error)
                *error = AdoError{AdoErrorNumber::LoginFailed, u"IM002"_s,
                                  u"Data source name not found and no default driver specified"_s, 0,
                                  u"Microsoft OLE DB Provider for ODBC Drivers"_s};
            return false;
        }
        parts << u"DSN="_s + odbcValue(dsn);
        QString database = cs.database();
        // An SQLite data source names a file: another database of the program is the file of that
        // name beside it (X.db, as the native engine finds it in its folder), never a new file of
        // that bare name in the working folder.
        const QString file = dataSourceEntry(dsn, "Database");
        if (!database.isEmpty() && !file.isEmpty() &&
            dataSourceEntry(dsn, "Driver").contains(u"sqlite", Qt::CaseInsensitive))
            database = QFileInfo(file).dir().filePath(database + u".db"_s);
        if (!database.isEmpty())
            parts << u"DATABASE="_s + odbcValue(database);
    } else if (m_server == Server::Oracle) {
        const QString dsn = cs.dataSource().isEmpty() ? cs.server() : cs.dataSource();
        if (dsn.isEmpty()) {
            if (error)
                *error = AdoError{AdoErrorNumber::LoginFailed, u"IM002"_s,
                                  u"Data source name not found and no default driver specified"_s, 0,
                                  OracleSource};
            return false;
        }
        parts << u"DSN="_s + odbcValue(dsn);
    } else {
        const QString driver = qEnvironmentVariable("TALONEX_ODBC_DRIVER", u"FreeTDS"_s);
        const ServerAddress address = sqlServerAddress(cs.server());
        parts << u"DRIVER={"_s + driver + u'}' << u"SERVER="_s + odbcValue(address.host);
        if (!address.port.isEmpty())
            parts << u"PORT="_s + address.port;
        if (!cs.database().isEmpty())
            parts << u"DATABASE="_s + odbcValue(cs.database());
    }
    // The login goes into the connection text, quoted: Qt would append user and password unquoted.
    parts << u"UID="_s + odbcValue(cs.user()) << u"PWD="_s + odbcValue(cs.password());
    if (m_server == Server::SqlServer)
        parts << u"TDS_Version=7.4"_s << u"ClientCharset=UTF-8"_s;
    QString text = parts.join(u';');
    // Qt's driver passes the text on as it stands only when it holds "DRIVER=" or "SERVER="; any
    // other it takes for a data source's name and puts "DSN=" in front, which made "DSN=DSN=...".
    // A data source's text then goes without its first "DSN=".
    if (!text.contains(u"DRIVER=", Qt::CaseInsensitive) && !text.contains(u"SERVER=", Qt::CaseInsensitive) &&
        text.startsWith(u"DSN="))
        text = text.mid(4);
    db.setDatabaseName(text);
    db.setUserName(QString());
    db.setPassword(QString());
    // ADO's default connection time-out.
    db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=15"_s);
    return true;
}

void OdbcEngine::prepareOpened(QSqlDatabase& db) const
{
    // The Oracle provider's statements come converted for Oracle from above: they keep its shaping.
    SQLHDBC handle = m_server == Server::Oracle ? nullptr : connectionHandle(db);
    if (handle) {
        std::array<SQLCHAR, 256> name{};
        SQLSMALLINT length = 0;
        if (succeeded(SQLGetInfo(handle, SQL_DBMS_NAME, name.data(), SQLSMALLINT(name.size()), &length)))
            m_dbms = dbmsOfName(QString::fromUtf8(reinterpret_cast<const char*>(name.data())));
    }
    switch (m_dbms) {
    case Dbms::PostgreSQL:
        m_dialect = std::make_unique<PostgresEngine>();
        break;
    case Dbms::SQLite: {
        m_dialect = std::make_unique<SqliteEngine>();
        // The file the driver opened, to tell later whether it is still the one at its path.
        QSqlQuery files(db);
        m_file.clear();
        if (files.exec(u"PRAGMA database_list"_s)) {
            while (files.next()) {
                if (files.value(1).toString() == u"main")
                    m_file = files.value(2).toString();
            }
        }
        struct stat status
        {
        };
        m_fileId = !m_file.isEmpty() && ::stat(QFile::encodeName(m_file).constData(), &status) == 0
                       ? std::pair<quint64, quint64>(status.st_dev, status.st_ino)
                       : std::pair<quint64, quint64>();
        return;
    }
    case Dbms::SqlServer:
    case Dbms::Oracle:
        m_dialect.reset();
        return;
    }
    m_dialect->prepareOpened(db);
}

QStringList OdbcEngine::translate(const QString& tsql) const
{
    if (tsql.trimmed().isEmpty())
        return {};
    switch (m_dbms) {
    case Dbms::Oracle:
        return {OracleDialect::forServer(tsql)};
    case Dbms::PostgreSQL:
    case Dbms::SQLite:
        return m_dialect->translate(tsql);
    case Dbms::SqlServer:
        break;
    }
    return {tsql};
}

void OdbcEngine::setCommandTimeout(QSqlDatabase& db, int seconds) const
{
    SQLHDBC handle = connectionHandle(db);
    if (!handle)
        return;
    // A connection attribute of a statement's kind is the default of every statement allocated on
    // the connection afterwards; Qt allocates one for each query it runs.
    const SQLRETURN r =
        SQLSetConnectAttr(handle, SQL_ATTR_QUERY_TIMEOUT,
                          attributeValue(static_cast<SQLULEN>(std::max(seconds, 0))), SQL_IS_UINTEGER);
    if (!succeeded(r))
        qWarning("ODBC: the driver takes no query time-out: %s",
                 qUtf8Printable(diagnostics(SQL_HANDLE_DBC, handle).value(0).message));
}

void OdbcEngine::setIsolationLevel(QSqlDatabase& db, int adoLevel) const
{
    SQLHDBC handle = connectionHandle(db);
    if (!handle)
        return;
    SQLUINTEGER offered = 0;
    if (!succeeded(SQLGetInfo(handle, SQL_TXN_ISOLATION_OPTION, &offered, sizeof offered, nullptr)) ||
        offered == 0)
        return;
    for (const IsolationLevel& level : IsolationLevels) {
        if (level.ado < adoLevel || (offered & level.odbc) == 0)
            continue;
        if (!succeeded(SQLSetConnectAttr(handle, SQL_ATTR_TXN_ISOLATION, attributeValue(level.odbc),
                                         SQL_IS_UINTEGER)))
            qWarning("ODBC: isolation level %d not set: %s", adoLevel,
                     qUtf8Printable(diagnostics(SQL_HANDLE_DBC, handle).value(0).message));
        return;
    }
}

AdoError OdbcEngine::mapError(const QSqlError& error) const
{
    const QString reported = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    if (m_dbms == Dbms::PostgreSQL && m_dialect)
        return postgresError(*m_dialect, QString(), untagged(reported), error.type());
    // A data source that refused the login has not said what it is: PostgreSQL's refusals are
    // told by their words, as its own engine tells them.
    if (m_server == Server::DataSource && error.type() == QSqlError::ConnectionError &&
        (reported.contains(u"connection to server") || reported.contains(u"FATAL:")))
        return PostgresEngine().mapError(QSqlError(error.driverText(), untagged(reported), error.type()));
    // Qt gives the native code of the driver's last diagnostic record; some versions give the SQL
    // state instead, or both ("23000 2627").
    long native = 0;
    QString state;
    static const QRegularExpression separators(u"[^0-9A-Za-z]+"_s);
    const QStringList tokens = error.nativeErrorCode().split(separators, Qt::SkipEmptyParts);
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        bool number = false;
        const long value = tokens[k].toLong(&number);
        if (isSqlState(tokens[k]) && (!number || (k == 0 && tokens.size() > 1)))
            state = tokens[k];
        else if (number)
            native = value;
    }
    const QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    const QStringList messages = diagnosticMessages(text);
    const QString first = messages.isEmpty() ? text.trimmed() : messages.first();
    const long said = m_server == Server::Oracle ? nativeOfOracle(text) : nativeOfMessage(first);
    // 3621 "The statement has been terminated." follows the record that tells why.
    if (said != 0 && (native == 0 || native == 3621 || m_server == Server::Oracle))
        native = said;
    const bool serverMessage = text.contains(u"[SQL Server]", Qt::CaseInsensitive) || said != 0;
    // No SQL Server answered the login: FreeTDS's own client numbers (20000 and up) or none. The
    // provider reports it as the network library does, or as a login time-out.
    if (error.type() == QSqlError::ConnectionError && m_server == Server::SqlServer &&
        (native == 0 || (native >= 20000 && native < 21000))) {
        if (state == u"HYT00" || text.contains(u"timeout", Qt::CaseInsensitive) ||
            text.contains(u"timed out", Qt::CaseInsensitive))
            return AdoError{AdoErrorNumber::Unspecified, u"HYT00"_s, u"Login timeout expired"_s, 0,
                            SqlServerSource};
        return AdoError{
            AdoErrorNumber::Unspecified, u"08001"_s,
            u"[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied."_s, 17,
            SqlServerSource};
    }
    auto [number, defaultState] = numberAndState(native, serverMessage);
    // The driver's own time-out of a statement (no server lock message with it) is ADO's "Query
    // timeout expired"; a login that timed out stays the provider's unspecified error.
    if (state == u"HYT00" && native != 1222 && error.type() != QSqlError::ConnectionError)
        return queryTimeout(m_server == Server::Oracle ? OracleSource : SqlServerSource);
    if (error.type() == QSqlError::ConnectionError && native == 0) {
        number = AdoErrorNumber::Unspecified;
        defaultState = u"08001"_s;
    }
    return AdoError{number, state.isEmpty() ? defaultState : state, first, native,
                    m_server == Server::Oracle ? OracleSource : SqlServerSource};
}

namespace {

// A result column read in blocks: the C type it is bound as, one value's bytes, and a block's
// values and their length indicators.
struct BoundColumn
{
    QMetaType type;
    SQLSMALLINT cType = 0;
    SQLLEN width = 0;
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;
};

constexpr SQLULEN RowsPerBlock = 256;
// A longer text, or one of no declared size, is read in pieces by Qt's driver.
constexpr int LongestBoundText = 4000;

std::optional<BoundColumn> boundColumn(const QSqlField& field)
{
    BoundColumn column;
    column.type = field.metaType();
    switch (column.type.id()) {
    case QMetaType::QString:
        if (field.length() <= 0 || field.length() > LongestBoundText)
            return std::nullopt;
        // A character may take two UTF-16 units; and the terminating one.
        column.cType = SQL_C_WCHAR;
        column.width = static_cast<SQLLEN>((2 * field.length() + 1) * sizeof(SQLWCHAR));
        break;
    case QMetaType::Int:
        column.cType = SQL_C_SLONG;
        column.width = sizeof(SQLINTEGER);
        break;
    case QMetaType::LongLong:
        column.cType = SQL_C_SBIGINT;
        column.width = sizeof(SQLBIGINT);
        break;
    case QMetaType::Double:
        column.cType = SQL_C_DOUBLE;
        column.width = sizeof(SQLDOUBLE);
        break;
    case QMetaType::QDate:
        column.cType = SQL_C_TYPE_DATE;
        column.width = sizeof(SQL_DATE_STRUCT);
        break;
    case QMetaType::QTime:
        column.cType = SQL_C_TYPE_TIME;
        column.width = sizeof(SQL_TIME_STRUCT);
        break;
    case QMetaType::QDateTime:
        column.cType = SQL_C_TYPE_TIMESTAMP;
        column.width = sizeof(SQL_TIMESTAMP_STRUCT);
        break;
    default:
        return std::nullopt;
    }
    column.buffer.resize(static_cast<std::size_t>(column.width) * RowsPerBlock);
    column.indicators.resize(RowsPerBlock);
    return column;
}

template <typename T>
T copied(const char* at)
{
    T value{};
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The value of a row of the block, as Qt's driver gives it; nullopt for a text cut short.
std::optional<QVariant> boundValue(const BoundColumn& column, SQLULEN row)
{
    const SQLLEN indicator = column.indicators[row];
    // Qt's driver gives a NULL text as a value of no type, any other NULL typed.
    if (indicator == SQL_NULL_DATA)
        return column.type.id() == QMetaType::QString ? QVariant() : QVariant(column.type);
    const char* at = column.buffer.data() + static_cast<std::size_t>(column.width) * row;
    switch (column.type.id()) {
    case QMetaType::QString: {
        if (indicator < 0 || indicator > column.width - static_cast<SQLLEN>(sizeof(SQLWCHAR)))
            return std::nullopt;
        qsizetype units = indicator / static_cast<SQLLEN>(sizeof(SQLWCHAR));
        const auto* text = reinterpret_cast<const char16_t*>(at);
        // Qt's driver drops a terminating zero some drivers count in the length.
        if (units > 0 && text[units - 1] == 0)
            --units;
        return QVariant(QString::fromUtf16(text, units));
    }
    case QMetaType::Int:
        return QVariant(static_cast<int>(copied<SQLINTEGER>(at)));
    case QMetaType::LongLong:
        return QVariant(static_cast<qlonglong>(copied<SQLBIGINT>(at)));
    case QMetaType::Double:
        return QVariant(static_cast<double>(copied<SQLDOUBLE>(at)));
    case QMetaType::QDate: {
        const auto d = copied<SQL_DATE_STRUCT>(at);
        return QVariant(QDate(d.year, d.month, d.day));
    }
    case QMetaType::QTime: {
        const auto t = copied<SQL_TIME_STRUCT>(at);
        return QVariant(QTime(t.hour, t.minute, t.second));
    }
    default: {
        const auto t = copied<SQL_TIMESTAMP_STRUCT>(at);
        return QVariant(QDateTime(QDate(t.year, t.month, t.day),
                                  QTime(t.hour, t.minute, t.second, static_cast<int>(t.fraction / 1000000))));
    }
    }
}

} // namespace

SqlEngine::FetchOutcome OdbcEngine::fetchAll(QSqlQuery& query, std::vector<QVariant>& values, long& rows,
                                             AdoError* error) const
{
    // SQLite keeps a text longer than its column's declared size, which would not fit the buffer.
    SQLHSTMT statement = query.result() ? odbcHandle(query.result()->handle()) : nullptr;
    if (!statement || m_dbms == Dbms::SQLite || !query.isActive() || !query.isForwardOnly() ||
        query.at() != QSql::BeforeFirstRow || query.numericalPrecisionPolicy() != QSql::LowPrecisionDouble)
        return FetchOutcome::Left;
    const QSqlRecord record = query.record();
    std::vector<BoundColumn> columns;
    for (int i = 0; i < record.count(); ++i) {
        std::optional<BoundColumn> column = boundColumn(record.field(i));
        if (!column)
            return FetchOutcome::Left;
        columns.push_back(std::move(*column));
    }
    // Back to one row a fetch and nothing bound, as Qt's driver reads, whatever happens below.
    const auto unbind = [statement] {
        SQLFreeStmt(statement, SQL_UNBIND);
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, attributeValue(1), 0);
        SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    };
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(RowsPerBlock);
    bool bound =
        succeeded(SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, attributeValue(SQL_BIND_BY_COLUMN), 0)) &&
        succeeded(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, attributeValue(RowsPerBlock), 0)) &&
        succeeded(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) &&
        succeeded(SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0));
    for (std::size_t i = 0; bound && i < columns.size(); ++i) {
        BoundColumn& column = columns[i];
        bound = succeeded(SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), column.cType,
                                     column.buffer.data(), column.width, column.indicators.data()));
    }
    if (!bound) {
        unbind();
        return FetchOutcome::Left;
    }
    const auto broken = [&](const QString& state, const QString& why) {
        if (error)
            *error = why.isEmpty() ? mapQueryError(query)
                                   : AdoError{AdoErrorNumber::Unspecified, state, why, 0, SqlServerSource};
        unbind();
        return FetchOutcome::Failed;
    };
    // A driver that left the count untouched would have its rows taken for none.
    constexpr SQLULEN Untold = ~SQLULEN{0};
    for (;;) {
        fetched = Untold;
        const SQLRETURN r = SQLFetch(statement);
        if (r == SQL_NO_DATA)
            break;
        if (!succeeded(r))
            return broken({}, {});
        if (fetched == Untold || fetched > RowsPerBlock)
            return broken(u"HY000"_s, u"The ODBC driver did not tell how many rows it fetched."_s);
        for (SQLULEN row = 0; row < fetched; ++row) {
            if (status[row] == SQL_ROW_ERROR)
                return broken({}, {});
            for (const BoundColumn& column : columns) {
                std::optional<QVariant> value = boundValue(column, row);
                if (!value)
                    return broken(u"01004"_s, u"String data, right truncation"_s);
                values.push_back(std::move(*value));
            }
            ++rows;
        }
    }
    unbind();
    return FetchOutcome::Fetched;
}

AdoError OdbcEngine::mapQueryError(const QSqlQuery& query) const
{
    const QList<Diagnostic> records =
        diagnostics(SQL_HANDLE_STMT, query.result() ? odbcHandle(query.result()->handle()) : nullptr);
    if (records.isEmpty())
        return mapError(query.lastError());
    const Diagnostic& first = records.first();
    const QSqlError::ErrorType type = query.lastError().type();
    switch (m_dbms) {
    case Dbms::PostgreSQL:
        return postgresError(*m_dialect, first.state, untagged(first.message), type);
    case Dbms::SQLite: {
        if (first.state == u"HYT00")
            return queryTimeout(SqlServerSource);
        // The driver's native code is SQLite's primary result code, and its message ends with it.
        static const QRegularExpression code(u"\\s*\\(\\d+\\)$"_s);
        const QString message = untagged(first.message).remove(code);
        const long result = first.native == SQLITE_CONSTRAINT ? sqliteConstraintCode(message) : first.native;
        return m_dialect->mapError(
            QSqlError(QString(), message, type, result != 0 ? QString::number(result) : QString()));
    }
    case Dbms::SqlServer:
    case Dbms::Oracle:
        break;
    }
    QStringList messages;
    for (const Diagnostic& record : records)
        messages.append(record.message);
    // The first record tells why; SQL Server's "statement has been terminated" and the like follow.
    long native = first.native;
    for (const Diagnostic& record : records) {
        if (native != 0)
            break;
        native = record.native;
    }
    return mapError(QSqlError(query.lastError().driverText(), messages.join(u' '), type,
                              first.state + u' ' + QString::number(native)));
}

bool OdbcEngine::mayCommit(const QSqlDatabase&, AdoError* error) const
{
    if (m_dbms != Dbms::SQLite || m_file.isEmpty() || m_fileId == std::pair<quint64, quint64>())
        return true;
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(m_file).constData(), &status) == 0 &&
        std::pair<quint64, quint64>(status.st_dev, status.st_ino) == m_fileId)
        return true;
    if (error)
        *error = AdoError{AdoErrorNumber::Unspecified, u"HY000"_s,
                          u"[SQLite] The database file "_s + m_file +
                              u" was deleted or replaced while it was open; the transaction was rolled back "
                              u"and nothing more is written."_s,
                          SQLITE_IOERR, SqlServerSource};
    return false;
}

int OdbcEngine::adoType(const QSqlQuery& query, int column) const
{
    // PostgreSQL's and SQLite's texts are read as their own engines give them: without the "W" the
    // Unicode drivers add.
    const bool wide = m_dbms == Dbms::SqlServer || m_dbms == Dbms::Oracle;
    switch (query.record().field(column).typeID()) {
    case SQL_CHAR:
        return AdoType::Char;
    case SQL_WCHAR:
        return wide ? AdoType::WChar : AdoType::Char;
    case SQL_VARCHAR:
        return AdoType::VarChar;
    case SQL_WVARCHAR:
        return wide ? AdoType::VarWChar : AdoType::VarChar;
    case SQL_LONGVARCHAR:
        return m_dbms == Dbms::PostgreSQL ? AdoType::VarChar : AdoType::LongVarChar;
    case SQL_WLONGVARCHAR:
        return m_dbms == Dbms::PostgreSQL ? AdoType::VarChar : AdoType::LongVarWChar;
    case SQL_SMALLINT:
        return AdoType::SmallInt;
    case SQL_TINYINT:
        return 17; // adUnsignedTinyInt
    case SQL_INTEGER:
        return AdoType::Integer;
    case SQL_BIGINT:
        return AdoType::BigInt;
    case SQL_REAL:
        return AdoType::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return AdoType::Double;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return AdoType::Numeric;
    case SQL_BIT:
        return AdoType::Boolean;
    case SQL_DATE:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return AdoType::DBTimeStamp;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return 134; // adDBTime
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return AdoType::LongVarBinary;
    default:
        return SqlEngine::adoType(query, column);
    }
}

QVariant OdbcEngine::toEngineValue(const QVariant& value, int adoType) const
{
    return m_dialect ? m_dialect->toEngineValue(value, adoType) : SqlEngine::toEngineValue(value, adoType);
}

QStringList OdbcEngine::tables(const QSqlDatabase& db) const
{
    return m_dbms == Dbms::PostgreSQL ? m_dialect->tables(db) : SqlEngine::tables(db);
}

QStringList OdbcEngine::columns(const QSqlDatabase& db, const QString& catalog, const QString& table) const
{
    return m_dbms == Dbms::PostgreSQL ? m_dialect->columns(db, catalog, table)
                                      : SqlEngine::columns(db, catalog, table);
}

std::optional<bool> OdbcEngine::trySessionLock(QSqlDatabase& db, const QString& name, AdoError* error) const
{
    if (m_dbms == Dbms::PostgreSQL && dialect())
        return dialect()->trySessionLock(db, name, error);
    if (m_dbms != Dbms::SqlServer)
        return std::nullopt;
    // 0 or 1: granted; -1: another session holds it (no wait); below: the request failed.
    QSqlQuery query(db);
    query.prepare(u"SET NOCOUNT ON; DECLARE @r int; EXEC @r = sp_getapplock @Resource = ?, @LockMode = "
                  u"'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; SELECT @r"_s);
    query.addBindValue(name);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = mapQueryError(query);
        return false;
    }
    const int result = query.value(0).toInt();
    if (result < -1 && error)
        *error = AdoError{AdoErrorNumber::Unspecified, u"HY000"_s,
                          u"sp_getapplock refused the lock '"_s + name + u"' ("_s + QString::number(result) +
                              u")."_s,
                          0, u"Microsoft OLE DB Provider for SQL Server"_s};
    return result >= 0;
}

void OdbcEngine::releaseSessionLock(QSqlDatabase& db, const QString& name) const
{
    if (m_dbms == Dbms::PostgreSQL && dialect()) {
        dialect()->releaseSessionLock(db, name);
        return;
    }
    if (m_dbms != Dbms::SqlServer)
        return;
    QSqlQuery query(db);
    query.prepare(u"EXEC sp_releaseapplock @Resource = ?, @LockOwner = 'Session'"_s);
    query.addBindValue(name);
    // A lost link has dropped it already.
    query.exec();
}

QString OdbcEngine::localFile(const QSqlDatabase&) const
{
    return m_dbms == Dbms::SQLite ? m_file : QString();
}

bool OdbcEngine::useDatabase(QSqlDatabase& db, const QString& name, AdoError* error) const
{
    QString database = name.trimmed();
    if (database.startsWith(u'[') && database.endsWith(u']'))
        database = database.mid(1, database.size() - 2);
    if (m_dbms == Dbms::Oracle || database.isEmpty())
        return true;
    if (m_dbms == Dbms::PostgreSQL || m_dbms == Dbms::SQLite) {
        // A data source of these stays on the database it opened, as their own engines do.
        if (database.compare(m_database, Qt::CaseInsensitive) == 0 || m_database.isEmpty())
            return true;
        if (error)
            *error = AdoError{AdoErrorNumber::CommandText, u"42000"_s,
                              u"Database '"_s + database +
                                  u"' does not exist. Make sure that the name is entered correctly."_s,
                              911, SqlServerSource};
        return false;
    }
    QSqlQuery use(db);
    if (use.exec(u"USE ["_s + database.replace(u"]"_s, u"]]"_s) + u']'))
        return true;
    if (error)
        *error = mapError(use.lastError());
    return false;
}
