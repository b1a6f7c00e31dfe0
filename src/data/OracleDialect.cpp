/*
 * Converts the T-SQL text the program writes into forms an Oracle server accepts, and cuts T-SQL
 * scripts into statements. translate() applies whole-text, case-insensitive substitutions in a
 * fixed order, so an earlier step can produce text that a later step looks for. forServer()
 * instead walks the tokens from TsqlTokenizer through Pieces, so it never rewrites the inside of a
 * quoted text. For scripts, prepareScript() runs first; splitScript() then calls nextStatement()
 * repeatedly, cutting at the earliest entry of Keywords, and scriptAction() and isFilteredOut()
 * decide what the runner does with each piece. Malformed input raises RuntimeError
 * InvalidArgument.
 */
#include "data/OracleDialect.h"

#include "data/BlankTrim.h"
#include "data/TsqlTokenizer.h"
#include "zimbrel2/ClsUtiles.h"
#include "zimbrel2/RuntimeError.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// The Oracle format mask with its quotes. dateLiterals, the TO_DATE unwrapping and dateStyle103
// must all use this exact text, because the unwrapping matches it literally.
const QString DateFormat = u"'DD/MM/YYYY'"_s;

// In this order; the trailing blanks keep "INSERTED" or "UPDATED" from counting as keywords.
const QString Keywords[] = {
    u"INSERT "_s,         u"DELETE "_s, u"UPDATE "_s,  u"CREATE "_s,      u"DROP "_s,    u"ALTER "_s,
    u"SET TRANSACTION"_s, u"COMMIT"_s,  u"ROLLBACK"_s, u"IF NOT EXIST"_s, u"IF EXIST"_s, u"GRANT "_s,
};

// Every malformed input in this file ends here. Marking it noreturn lets callers go on after the
// call as though the check had passed.
[[noreturn]] void invalidArgument()
{
    throw RuntimeError(RuntimeError::InvalidArgument, u"Invalid procedure call or argument"_s);
}

// An empty sought text leaves the text as it is. rowLimit depends on this, because it passes empty
// tails when the query has no GROUP BY or ORDER BY.
void replaceAll(QString& text, const QString& sought, const QString& replacement)
{
    if (!sought.isEmpty())
        text.replace(sought, replacement, CI);
}

// TOP n becomes a ROWNUM condition placed before GROUP BY or ORDER BY.
QString rowLimit(const QString& valor)
{
    // Worked example: "SELECT TOP 5 A FROM T ORDER BY A" gives head "SELECT ", n "5", body "A FROM
    // T ORDER BY A" and tail2 "ORDER BY A". The result reads "SELECT  A FROM T   WHERE ROWNUM <= 5
    // ORDER BY A".
    const qsizetype p = valor.indexOf(u"top"_s, 0, CI);
    const QString head = valor.left(p);
    const QString rest = trimBlanks(QStringView(valor).mid(p + 3));
    // The count must be followed by a blank. A "TOP 5" at the very end of the text has none, so it
    // raises.
    const qsizetype blank = rest.indexOf(u' ');
    if (blank < 0)
        invalidArgument();
    const QString n = rest.left(blank);
    QString body = rest.mid(blank + 1);

    QString tail1;
    QString tail2;
    // GROUP BY takes precedence. tail1 then runs to the end, including any ORDER BY after it, and
    // tail2 stays empty so that tail is not written twice.
    const qsizetype groupBy = valor.indexOf(u" GROUP BY "_s, 0, CI);
    if (groupBy >= 0) {
        tail1 = valor.mid(groupBy);
    } else {
        const qsizetype orderBy = valor.indexOf(u"ORDER BY "_s, 0, CI);
        if (orderBy >= 0)
            tail2 = valor.mid(orderBy);
    }
    // The WHERE test looks at the whole input, so a WHERE anywhere, even in a subquery, makes the
    // limit an AND.
    const QString limit =
        (valor.contains(u" WHERE "_s, CI) ? u" AND ROWNUM <= "_s : u" WHERE ROWNUM <= "_s) + n;
    // Each tail is removed from body so it appears only once, after the ROWNUM condition. Every
    // occurrence is removed, without regard to case.
    replaceAll(body, trimBlanks(tail1), u" "_s);
    replaceAll(body, trimBlanks(tail2), u" "_s);
    return head + u' ' + body + u' ' + limit + u' ' + tail1 + u' ' + tail2;
}

// Every quoted text that reads as a date by the regional settings becomes TO_DATE of its day,
// month and four-digit year. The quotes are paired in order over the text as it stands before
// any replacement.
void dateLiterals(QString& t)
{
    // s keeps the quote positions of the original text while t grows with each TO_DATE written
    // into it.
    const QString s = t;
    qsizetype i = 0;
    for (;;) {
        const qsizetype a = s.indexOf(u'\'', i);
        if (a < 0)
            break;
        const qsizetype b = s.indexOf(u'\'', a + 1);
        // An odd number of quotes leaves the last one unpaired, which raises.
        if (b < 0)
            invalidArgument();
        const QString literal = s.mid(a + 1, b - a - 1);
        // Setting i to b and then adding 1 starts the next search past the closing quote, so
        // quotes pair as first with second, third with fourth, and so on.
        i = b;
        // replaceAll rewrites every occurrence of the same quoted text, including one already
        // inside a TO_DATE written here when the reformatted date reads the same as the literal.
        if (const std::optional<QDate> date = ClsUtiles::TextoAFechaRegional(literal)) {
            replaceAll(t, u'\'' + literal + u'\'',
                       u"TO_DATE('"_s + date->toString(u"dd/MM/yyyy"_s) + u"',"_s + DateFormat + u')');
        }
        i += 1;
    }
    // A literal that was already inside TO_DATE came out wrapped twice.
    while (t.contains(u"TO_DATE(TO_DATE("_s, CI)) {
        replaceAll(t, u"TO_DATE(TO_DATE("_s, u"TO_DATE("_s);
        replaceAll(t, DateFormat + u")," + DateFormat + u')', DateFormat + u')');
    }
}

// Comparisons with an empty text after the first WHERE: Oracle stores an empty text as NULL.
void emptyTextComparisons(QString& t)
{
    // The search starts at the first "WHERE ", so an UPDATE's "SET X = ''" before it stays an
    // assignment.
    const qsizetype w = t.indexOf(u"WHERE "_s, 0, CI);
    if (w < 0)
        return;
    QString tail = t.mid(w);
    // The spaced form "= ''" is replaced before the unspaced form "=''".
    replaceAll(tail, u"= ''"_s, u" IS NULL "_s);
    replaceAll(tail, u"=''"_s, u" IS NULL "_s);
    t = t.left(w) + tail;
}

// Style 103 of a conversion to text is a day/month/year format.
void dateStyle103(QString& t)
{
    const QString toChar = u"TO_CHAR("_s;
    qsizetype i = 0;
    for (;;) {
        // Each "103" whose nearest "(" to its left belongs to a "TO_CHAR(" becomes the mask. For
        // example, "TO_CHAR( F, 103)" becomes "TO_CHAR( F, 'DD/MM/YYYY')". Any other 103, such as
        // a number, stays as it is.
        i = t.indexOf(u"103"_s, i);
        if (i < 0)
            break;
        const qsizetype k = t.lastIndexOf(u'(', i);
        // The check on k keeps the eight-character slice that ends at the "(" inside the text
        // before comparing it with "TO_CHAR(".
        if (k >= toChar.size() - 1 &&
            QStringView(t).mid(k - (toChar.size() - 1), toChar.size()).compare(toChar, CI) == 0)
            t = t.left(i) + DateFormat + t.mid(i + 3);
        i += 3;
    }
}

using Token = TsqlTokenizer::Token;
using Kind = Token::Kind;

// Oracle's reserved words: a name spelled as one of them stays quoted.
bool isReservedWord(const QString& upper)
{
    // Expects the word already in upper case. oracleName passes toUpper() of the name.
    static const QSet<QString> reserved = {
        u"ACCESS"_s,   u"ADD"_s,        u"ALL"_s,       u"ALTER"_s,     u"AND"_s,        u"ANY"_s,
        u"AS"_s,       u"ASC"_s,        u"AUDIT"_s,     u"BETWEEN"_s,   u"BY"_s,         u"CHAR"_s,
        u"CHECK"_s,    u"CLUSTER"_s,    u"COLUMN"_s,    u"COMMENT"_s,   u"COMPRESS"_s,   u"CONNECT"_s,
        u"CREATE"_s,   u"CURRENT"_s,    u"DATE"_s,      u"DECIMAL"_s,   u"DEFAULT"_s,    u"DELETE"_s,
        u"DESC"_s,     u"DISTINCT"_s,   u"DROP"_s,      u"ELSE"_s,      u"EXCLUSIVE"_s,  u"EXISTS"_s,
        u"FILE"_s,     u"FLOAT"_s,      u"FOR"_s,       u"FROM"_s,      u"GRANT"_s,      u"GROUP"_s,
        u"HAVING"_s,   u"IDENTIFIED"_s, u"IMMEDIATE"_s, u"IN"_s,        u"INCREMENT"_s,  u"INDEX"_s,
        u"INITIAL"_s,  u"INSERT"_s,     u"INTEGER"_s,   u"INTERSECT"_s, u"INTO"_s,       u"IS"_s,
        u"LEVEL"_s,    u"LIKE"_s,       u"LOCK"_s,      u"LONG"_s,      u"MAXEXTENTS"_s, u"MINUS"_s,
        u"MLSLABEL"_s, u"MODE"_s,       u"MODIFY"_s,    u"NOAUDIT"_s,   u"NOCOMPRESS"_s, u"NOT"_s,
        u"NOWAIT"_s,   u"NULL"_s,       u"NUMBER"_s,    u"OF"_s,        u"OFFLINE"_s,    u"ON"_s,
        u"ONLINE"_s,   u"OPTION"_s,     u"OR"_s,        u"ORDER"_s,     u"PCTFREE"_s,    u"PRIOR"_s,
        u"PUBLIC"_s,   u"RAW"_s,        u"RENAME"_s,    u"RESOURCE"_s,  u"REVOKE"_s,     u"ROW"_s,
        u"ROWID"_s,    u"ROWNUM"_s,     u"ROWS"_s,      u"SELECT"_s,    u"SESSION"_s,    u"SET"_s,
        u"SHARE"_s,    u"SIZE"_s,       u"SMALLINT"_s,  u"START"_s,     u"SUCCESSFUL"_s, u"SYNONYM"_s,
        u"SYSDATE"_s,  u"TABLE"_s,      u"THEN"_s,      u"TO"_s,        u"TRIGGER"_s,    u"UID"_s,
        u"UNION"_s,    u"UNIQUE"_s,     u"UPDATE"_s,    u"USER"_s,      u"VALIDATE"_s,   u"VALUES"_s,
        u"VARCHAR"_s,  u"VARCHAR2"_s,   u"VIEW"_s,      u"WHENEVER"_s,  u"WHERE"_s,      u"WITH"_s,
    };
    return reserved.contains(upper);
}

// The name inside a bracketed or quoted name as Oracle must read it. SQL Server's names ignore
// case, and the suite's Oracle tables are created with unquoted names, which Oracle keeps in upper
// case: a quoted "Valor" would look for another column than VALOR.
QString oracleName(const Token& token, QStringView source)
{
    // Strips the outer delimiters and undoes a doubled closing delimiter, so "[a]]b]" reads a]b.
    QString name = token.text(source).mid(1, token.len - 2).toString();
    if (token.kind == Kind::BracketName)
        name.replace(u"]]"_s, u"]"_s);
    else
        name.replace(u"\"\""_s, u"\""_s);
    static const QRegularExpression plain(u"^[A-Za-z][A-Za-z0-9_$#]*$"_s);
    // For example, [Valor] comes out as Valor, unquoted. [Order] is reserved as ORDER and [Mi
    // Campo] contains a blank, so both stay in double quotes.
    if (plain.match(name).hasMatch() && !isReservedWord(name.toUpper()))
        return name;
    // Double quotes inside the name are doubled so the quoted name stays one identifier.
    return u'"' + name.replace(u"\""_s, u"\"\""_s) + u'"';
}

bool isTableHint(QStringView word)
{
    static const QSet<QString> hints = {
        u"NOLOCK"_s,   u"READUNCOMMITTED"_s, u"READCOMMITTED"_s, u"REPEATABLEREAD"_s, u"SERIALIZABLE"_s,
        u"UPDLOCK"_s,  u"ROWLOCK"_s,         u"PAGLOCK"_s,       u"TABLOCK"_s,        u"TABLOCKX"_s,
        u"HOLDLOCK"_s, u"READPAST"_s,        u"XLOCK"_s,         u"NOWAIT"_s,
    };
    return hints.contains(word.toString().toUpper());
}

// Words that end an expression: a "+" after one of them starts a new one.
bool endsExpression(QStringView word)
{
    static const QSet<QString> words = {
        u"SELECT"_s, u"FROM"_s, u"WHERE"_s, u"AND"_s,    u"OR"_s,    u"AS"_s,      u"ON"_s,
        u"THEN"_s,   u"ELSE"_s, u"WHEN"_s,  u"END"_s,    u"ORDER"_s, u"GROUP"_s,   u"SET"_s,
        u"VALUES"_s, u"LIKE"_s, u"IN"_s,    u"HAVING"_s, u"CASE"_s,  u"BETWEEN"_s, u"NOT"_s,
    };
    return words.contains(word.toString().toUpper());
}

// A comma counts as well, so an argument list ends a "||" chain just as a comparison does.
bool isComparison(QStringView symbol)
{
    return symbol == u"=" || symbol == u"<>" || symbol == u"!=" || symbol == u"<" || symbol == u">" ||
           symbol == u"<=" || symbol == u">=" || symbol == u",";
}

// The statement's pieces with where each significant one lies, for looking around a piece.
class Pieces
{
public:
    // The source is tokenized once. m_source is only a view, so the string passed in must outlive
    // the Pieces object.
    explicit Pieces(QStringView source) : m_source(source), m_tokens(TsqlTokenizer::tokenize(source)) {}

    qsizetype size() const { return m_tokens.size(); }
    const Token& at(qsizetype i) const { return m_tokens[i]; }
    QStringView text(qsizetype i) const { return m_tokens[i].text(m_source); }
    bool significant(qsizetype i) const
    {
        return m_tokens[i].kind != Kind::Space && m_tokens[i].kind != Kind::Comment;
    }
    /// The next (previous) significant piece after (before) `i`; -1 when none.
    qsizetype next(qsizetype i) const
    {
        for (++i; i < size(); ++i) {
            if (significant(i))
                return i;
        }
        return -1;
    }
    qsizetype previous(qsizetype i) const
    {
        for (--i; i >= 0; --i) {
            if (significant(i))
                return i;
        }
        return -1;
    }
    bool isWord(qsizetype i, QStringView word) const
    {
        // The i >= 0 test lets callers pass the -1 from next() or previous() directly.
        return i >= 0 && m_tokens[i].kind == Kind::Word && text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(qsizetype i, QStringView symbol) const
    {
        return i >= 0 && m_tokens[i].kind == Kind::Symbol && text(i) == symbol;
    }
    bool isName(qsizetype i) const
    {
        return i >= 0 && (m_tokens[i].kind == Kind::BracketName || m_tokens[i].kind == Kind::QuotedName);
    }
    /// The closing ")" of a hint list that opens at `open`; -1 when what the parentheses hold is not
    /// only table hints.
    qsizetype hintListEnd(qsizetype open) const
    {
        // For example, "( NOLOCK , ROWLOCK )" gives the index of ")". "( 1 )" gives -1, and so
        // does "( )", because it holds no hint.
        bool any = false;
        for (qsizetype i = next(open); i >= 0; i = next(i)) {
            if (isSymbol(i, u")"))
                return any ? i : -1;
            if (m_tokens[i].kind == Kind::Word && isTableHint(text(i)))
                any = true;
            else if (!isSymbol(i, u","))
                return -1;
        }
        return -1;
    }

private:
    QStringView m_source;
    QList<Token> m_tokens;
};

// Returns the earliest position, at or after from, of any entry of Keywords, ignoring case; -1
// when none occurs.
qsizetype firstKeyword(const QString& script, qsizetype from)
{
    qsizetype first = -1;
    for (const QString& keyword : Keywords) {
        const qsizetype at = script.indexOf(keyword, from, CI);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

} // namespace

namespace OracleDialect {

QString translate(const QString& valor)
{
    // A text of one word (by CuentaPalabras) is a name, not a statement: only LEN changes, to
    // LENGTH.
    if (ClsUtiles::CuentaPalabras(valor) <= 1)
        return valor.compare(u"LEN"_s, CI) == 0 ? u"LENGTH"_s : valor;

    QString t = valor;
    if (valor.contains(u"top "_s, CI))
        t = rowLimit(valor);
    // Only forms with a blank before LEN and zero to four blanks before "(" are caught.
    for (const QString& len : {u" LEN("_s, u" LEN ("_s, u" LEN  ("_s, u" LEN   ("_s, u" LEN    ("_s})
        replaceAll(t, len, u" LENGTH("_s);
    // Bracketed names become double-quoted ones before the date step, which looks only at single
    // quotes.
    t.replace(u'[', u'"');
    t.replace(u']', u'"');
    dateLiterals(t);
    replaceAll(t, u"Charindex"_s, u"InStr"_s);
    // This must run before dateStyle103, which finds 103 only after a "TO_CHAR(". For example,
    // "CONVERT(NVARCHAR, F, 103)" becomes "TO_CHAR( F, 103)" here.
    replaceAll(t, u"CONVERT(NVARCHAR,"_s, u"TO_CHAR("_s);
    replaceAll(t, u"CONVERT(INT,"_s, u"TO_NUMBER("_s);
    emptyTextComparisons(t);
    dateStyle103(t);
    replaceAll(t, u"SUBSTRING("_s, u"SUBSTR("_s);
    replaceAll(t, u"ISNULL("_s, u"NVL("_s);
    return t;
}

QString forServer(const QString& statement)
{
    // Each token is visited once and its text is copied to out, unless a case below writes a
    // replacement or drops the token and continues.
    const Pieces pieces(statement);
    QString out;
    out.reserve(statement.size() + 16);
    // Row limits waiting for the end of their query: the depth of parentheses and the count.
    QList<QPair<int, QString>> limits;
    int depth = 0;
    int chainDepth = -1; // the depth of a "||" chain being written; -1 outside one
    // Writes only the limits recorded at this depth, latest first, and removes them from the list.
    const auto closeLimits = [&](int level) {
        while (!limits.isEmpty() && limits.last().first == level)
            out += u" FETCH FIRST "_s + limits.takeLast().second + u" ROWS ONLY"_s;
    };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Token& token = pieces.at(i);
        const QStringView text = pieces.text(i);
        switch (token.kind) {
        case Kind::BracketName:
        case Kind::QuotedName: {
            const qsizetype dot = pieces.next(i);
            // The owner is dropped only when the dot directly follows the name, with no blank or
            // comment between them. Skipping to the dot drops both the owner and the dot.
            if (pieces.isSymbol(dot, u".") && dot == i + 1 &&
                pieces.text(i).mid(1, token.len - 2).compare(u"dbo", Qt::CaseInsensitive) == 0) {
                i = dot;
                continue;
            }
            out += oracleName(token, statement);
            continue;
        }
        case Kind::Word: {
            const qsizetype after = pieces.next(i);
            if (text.compare(u"dbo", Qt::CaseInsensitive) == 0 && pieces.isSymbol(after, u".") &&
                after == i + 1) {
                i = after;
                continue;
            }
            // "WITH (" is dropped only when the parentheses hold table hints alone; a common table
            // expression's "WITH (" is copied.
            if (pieces.isWord(i, u"WITH") && pieces.isSymbol(after, u"(")) {
                if (const qsizetype end = pieces.hintListEnd(after); end >= 0) {
                    i = end;
                    continue;
                }
            }
            // The rename applies only before "(", so a column named LEN or ISNULL keeps its name.
            if (pieces.isSymbol(after, u"(") && (pieces.isWord(i, u"ISNULL") || pieces.isWord(i, u"LEN"))) {
                out += pieces.isWord(i, u"LEN") ? u"LENGTH"_s : u"NVL"_s;
                continue;
            }
            if (pieces.isWord(i, u"TOP") && (pieces.isWord(pieces.previous(i), u"SELECT") ||
                                             pieces.isWord(pieces.previous(i), u"DISTINCT"))) {
                qsizetype count = after;
                const bool parenthesised = pieces.isSymbol(count, u"(");
                if (parenthesised)
                    count = pieces.next(count);
                // Only a literal number is taken. "TOP (@n)" or a TOP without a count falls
                // through and is copied as it stands.
                if (count >= 0 && pieces.at(count).kind == Kind::Number) {
                    qsizetype last = parenthesised ? pieces.next(count) : count;
                    if (!parenthesised || pieces.isSymbol(last, u")")) {
                        const qsizetype percent = pieces.next(last);
                        if (pieces.isWord(percent, u"PERCENT")) {
                            // Only "100 PERCENT" is written, to allow an ORDER BY in a view: every row.
                            last = percent;
                        } else {
                            limits.append({depth, pieces.text(count).toString()});
                        }
                        // Skipping to last drops TOP, the count, any parentheses or PERCENT, and
                        // one following blank, so "SELECT TOP 5 A" becomes "SELECT A".
                        i = last;
                        if (i + 1 < pieces.size() && pieces.at(i + 1).kind == Kind::Space)
                            ++i;
                        continue;
                    }
                }
            }
            // A word such as AND or FROM at the chain's depth closes the "||" chain, so a later
            // numeric "+" stays a "+".
            if (endsExpression(text) && chainDepth == depth)
                chainDepth = -1;
            break;
        }
        case Kind::Symbol:
            if (text == u"(") {
                const qsizetype previous = pieces.previous(i);
                // A bare hint list after a table name: "FROM T (NOLOCK)".
                if ((pieces.isName(previous) || (previous >= 0 && pieces.at(previous).kind == Kind::Word &&
                                                 !pieces.isWord(previous, u"VALUES"))) &&
                    pieces.hintListEnd(i) >= 0 && pieces.isWord(pieces.next(i), u"NOLOCK")) {
                    // The "(" was never counted, so depth is left unchanged when the whole list is
                    // skipped.
                    i = pieces.hintListEnd(i);
                    continue;
                }
                ++depth;
            } else if (text == u")") {
                if (chainDepth == depth)
                    chainDepth = -1;
                // Limits are written before the ")" itself is appended below, so FETCH FIRST lands
                // inside the subquery's parentheses.
                closeLimits(depth);
                --depth;
            } else if (text == u"+") {
                // For example, 'a' + B + C becomes 'a' || B || C: the first "+" touches a quoted
                // text and opens the chain at this depth, and the second continues it.
                const qsizetype before = pieces.previous(i);
                const qsizetype after = pieces.next(i);
                const bool besideText = (before >= 0 && pieces.at(before).kind == Kind::String) ||
                                        (after >= 0 && pieces.at(after).kind == Kind::String);
                if (besideText || chainDepth == depth) {
                    chainDepth = depth;
                    out += u"||"_s;
                    continue;
                }
            } else if (isComparison(text) && chainDepth == depth) {
                // A comparison or comma at the chain's depth ends the chain. The symbol itself is
                // still copied.
                chainDepth = -1;
            }
            break;
        default:
            break;
        }
        out += text;
    }
    // The outer query's limit goes after its last piece, before a closing ";".
    if (!limits.isEmpty()) {
        qsizetype end = out.size();
        while (end > 0 && (out[end - 1].isSpace() || out[end - 1] == u';'))
            --end;
        const QString tail = out.mid(end);
        out.truncate(end);
        while (!limits.isEmpty())
            out += u" FETCH FIRST "_s + limits.takeLast().second + u" ROWS ONLY"_s;
        out += tail;
    }
    return out;
}

QString prepareScript(QString script)
{
    // Order matters here. The GO forms are removed before line breaks become blanks, because they
    // are recognised by the breaks around them.
    replaceAll(script, u"SET NOCOUNT ON"_s, QString());
    replaceAll(script, u"SET NOCOUNT OFF"_s, QString());
    replaceAll(script, u" GO "_s, u" "_s);
    replaceAll(script, u"\r\nGO "_s, u" "_s);
    replaceAll(script, u"\r\nGO\r\n"_s, u" "_s);
    replaceAll(script, u"\r\n"_s, u" "_s);
    replaceAll(script, u"\r"_s, u" "_s);
    // The long forms come first. Replacing "BEGIN TRANS" inside "BEGIN TRANSACTION" would leave
    // "SET TRANSACTIONACTION".
    replaceAll(script, u"BEGIN TRANSACTION"_s, u"SET TRANSACTION"_s);
    replaceAll(script, u"BEGIN TRANS"_s, u"SET TRANSACTION"_s);
    replaceAll(script, u"COMMIT TRANSACTION"_s, u"COMMIT"_s);
    replaceAll(script, u"COMMIT TRANS"_s, u"COMMIT"_s);
    replaceAll(script, u"ROLLBACK TRANSACTION"_s, u"ROLLBACK"_s);
    replaceAll(script, u"ROLLBACK TRANS"_s, u"ROLLBACK"_s);
    return script;
}

std::optional<ScriptStatement> nextStatement(const QString& script)
{
    ScriptStatement statement;
    // For example, "SET TRANSACTION INSERT INTO T VALUES (1) COMMIT" gives start 0, next 16 and
    // text "SET TRANSACTION".
    statement.start = firstKeyword(script, 0);
    if (statement.start < 0)
        return std::nullopt;
    // The search resumes one character after start, so the statement's own keyword is not found
    // again.
    statement.next = firstKeyword(script, statement.start + 1);
    const qsizetype length = statement.next < 0 ? -1 : statement.next - statement.start;
    statement.text = trimBlanks(QStringView(script).mid(statement.start, length));
    return statement;
}

QStringList splitScript(const QString& script)
{
    QStringList statements;
    QString rest = script;
    while (const std::optional<ScriptStatement> statement = nextStatement(rest)) {
        statements.append(statement->text);
        // Positions are relative to rest, so each round cuts rest at the next keyword.
        rest = statement->next < 0 ? QString() : rest.mid(statement->next);
    }
    return statements;
}

ScriptAction scriptAction(const QString& statement)
{
    // These are whole-text comparisons: only a statement that is exactly the keyword changes the
    // transaction. Anything else is executed.
    if (statement.compare(u"SET TRANSACTION"_s, CI) == 0)
        return ScriptAction::BeginTransaction;
    if (statement.compare(u"COMMIT"_s, CI) == 0)
        return ScriptAction::Commit;
    if (statement.compare(u"ROLLBACK"_s, CI) == 0)
        return ScriptAction::Rollback;
    return ScriptAction::Execute;
}

bool isFilteredOut(const QString& statement)
{
    // Matching is by substring, ignoring case, anywhere in the statement.
    return statement.contains(u"SET NOCOUNT"_s, CI) || statement.contains(u"IF NOT EXIST"_s, CI);
}

} // namespace OracleDialect
