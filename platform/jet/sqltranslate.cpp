// Turns the engine's SQL dialect into SQLite's, token by token.
#include "platform/jet/engine.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace jet {

namespace {

// Converts one statement of the engine's dialect into SQLite text plus facts about it. tokenize
// turns the text into typed Tok values, with literals and bracketed names already in SQLite form;
// rewriteConcat, rewriteUpdateJoin and unqualifySetTargets then restructure that token list in
// this order, and translateSql walks it once, renaming functions, quoting names SQLite reserves
// and mapping operators and literals. During the walk, parenthesis depth and a flag for the outer
// FROM clause decide which names are tables and aliases in tr.from, which text after IN is a file
// to attach, and whether the statement stays a simple select. Errors go through syntax, which
// raises instead of returning.
enum class T { Space, Word, Quoted, String, Number, Param, Punct, Date, Raw };  // Raw: written out as it is

struct Tok {
    T t;
    QString text;  // output text (already converted for String/Quoted/Date)
    QString word;  // lower-case word for Word
};

bool isWordStart(QChar c) { return c.isLetter() || c == '_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

// Wraps s as an SQL text literal, doubling each quote: it's becomes 'it''s'.
QString sqlString(const QString& s) {
    QString out = s;
    out.replace('\'', "''");
    return '\'' + out + '\'';
}

// #m/d/yyyy [h:mm[:ss] [AM|PM]]#
bool parseDateLiteral(const QString& body, QString& out) {
    // Month comes first in the slashed form; - may stand for /, and a time with optional seconds
    // and AM/PM may follow.
    static const QRegularExpression re(
        R"(^\s*(\d{1,2})[/-](\d{1,2})[/-](\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)");
    static const QRegularExpression iso(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)");
    int y, m, d, hh = 0, mm = 0, ss = 0;
    auto mt = re.match(body);
    if (mt.hasMatch()) {
        m = mt.captured(1).toInt();
        d = mt.captured(2).toInt();
        y = mt.captured(3).toInt();
        // Two-digit years below 30 fall in the 2000s and the rest in the 1900s: 1/2/29 is
        // 2029-01-02, 1/2/30 is 1930-01-02.
        if (mt.captured(3).size() <= 2) y += (y < 30 ? 2000 : 1900);
        if (!mt.captured(4).isEmpty()) {
            hh = mt.captured(4).toInt();
            mm = mt.captured(5).toInt();
            ss = mt.captured(6).toInt();
            const QString ap = mt.captured(7).toUpper();
            // 12-hour clock: 1 PM becomes 13 and 12 AM becomes 0; without AM/PM the hour stands as
            // written.
            if (ap == "PM" && hh < 12) hh += 12;
            if (ap == "AM" && hh == 12) hh = 0;
        }
    } else {
        // Otherwise year-month-day with an optional time of day and no AM/PM.
        auto mi = iso.match(body);
        if (!mi.hasMatch()) return false;
        y = mi.captured(1).toInt();
        m = mi.captured(2).toInt();
        d = mi.captured(3).toInt();
        if (!mi.captured(4).isEmpty()) {
            hh = mi.captured(4).toInt();
            mm = mi.captured(5).toInt();
            ss = mi.captured(6).toInt();
        }
    }
    // Impossible values such as 2/30/2020 or hour 25 give an invalid date-time and the literal is
    // rejected; a valid one becomes quoted text through dateText.
    const QDateTime dt(QDate(y, m, d), QTime(hh, mm, ss));
    if (!dt.isValid()) return false;
    out = sqlString(dateText(dt));
    return true;
}

// Declared noreturn, so callers carry on past a failed check as if it had passed.
[[noreturn]] void syntax(const QString& sql, const QString& why) {
    raise(err::SyntaxError, QStringLiteral("Syntax error in query expression '%1' (%2).").arg(sql, why));
}

// Splits s in one pass; each whitespace run becomes a single Space token, and names, text and
// dates carry their SQLite form in text.
std::vector<Tok> tokenize(const QString& s) {
    std::vector<Tok> out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            int j = i;
            while (j < n && s[j].isSpace()) ++j;
            out.push_back({T::Space, QStringLiteral(" "), {}});
            i = j;
        } else if (c == '\'' || c == '"') {
            QString body;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled delimiter inside text stands for one: "say ""hi""" gives say "hi".
                    // Both ' and " delimit text, and the output always uses single quotes.
                    if (j + 1 < n && s[j + 1] == c) { body += c; j += 2; continue; }
                    closed = true;
                    ++j;
                    break;
                }
                body += s[j++];
            }
            if (!closed) syntax(s, QStringLiteral("unterminated text"));
            out.push_back({T::String, sqlString(body), body});
            i = j;
        } else if (c == '[') {
            // [name] ends at the first ] after it and is re-quoted through quoteIdent, as is a
            // backquoted name.
            const int j = s.indexOf(']', i + 1);
            if (j < 0) syntax(s, QStringLiteral("unterminated name"));
            const QString name = s.mid(i + 1, j - i - 1);
            out.push_back({T::Quoted, quoteIdent(name), name.toLower()});
            i = j + 1;
        } else if (c == '`') {
            const int j = s.indexOf('`', i + 1);
            if (j < 0) syntax(s, QStringLiteral("unterminated name"));
            const QString name = s.mid(i + 1, j - i - 1);
            out.push_back({T::Quoted, quoteIdent(name), name.toLower()});
            i = j + 1;
        } else if (c == '#') {
            const int j = s.indexOf('#', i + 1);
            QString lit;
            // The text between two # must be a date parseDateLiteral accepts; a lone # or any
            // other text is a syntax error.
            if (j < 0 || !parseDateLiteral(s.mid(i + 1, j - i - 1), lit)) syntax(s, QStringLiteral("bad date"));
            out.push_back({T::Date, lit, {}});
            i = j + 1;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == '.')) ++j;
            if (j < n && (s[j] == 'e' || s[j] == 'E') && j + 1 < n &&
                (s[j + 1].isDigit() || ((s[j + 1] == '+' || s[j + 1] == '-') && j + 2 < n && s[j + 2].isDigit()))) {
                j += 2;
                while (j < n && s[j].isDigit()) ++j;
            }
            out.push_back({T::Number, s.mid(i, j - i), {}});
            i = j;
        } else if (isWordStart(c)) {
            int j = i;
            while (j < n && isWordChar(s[j])) ++j;
            if (j < n && s[j] == '$') ++j;  // Trim$, Str$ …
            const QString w = s.mid(i, j - i);
            out.push_back({T::Word, w, w.toLower()});
            i = j;
        } else if (c == '?') {
            out.push_back({T::Param, QStringLiteral("?"), {}});
            ++i;
        } else if ((c == ':' || c == '@') && i + 1 < n && isWordStart(s[i + 1])) {
            int j = i + 1;
            while (j < n && isWordChar(s[j])) ++j;
            out.push_back({T::Param, ':' + s.mid(i + 1, j - i - 1), {}});
            i = j;
        } else {
            // Two-character operators are taken whole; everything else, including &, !, . and *,
            // is a one-character Punct.
            static const QStringList two = {"<>", "<=", ">=", "!=", "||", "=="};
            const QString pair = s.mid(i, 2);
            if (two.contains(pair)) {
                out.push_back({T::Punct, pair, {}});
                i += 2;
            } else {
                out.push_back({T::Punct, QString(c), {}});
                ++i;
            }
        }
    }
    return out;
}

// Maps a dialect function name, in lower case and without a trailing $, to the name
// registerFunctions gives its implementation.
const QHash<QString, QString>& functionMap() {
    static const QHash<QString, QString> m = {
        {"iif", "jet_iif"},     {"nz", "jet_nz"},       {"val", "jet_val"},     {"mid", "jet_mid"},
        {"left", "jet_left"},   {"right", "jet_right"}, {"len", "jet_len"},     {"ucase", "jet_ucase"},
        {"lcase", "jet_lcase"}, {"trim", "jet_trim"},   {"ltrim", "jet_ltrim"}, {"rtrim", "jet_rtrim"},
        {"str", "jet_str"},     {"cstr", "jet_cstr"},   {"clng", "jet_clng"},   {"cint", "jet_cint"},
        {"cdbl", "jet_cdbl"},   {"int", "jet_int"},     {"fix", "jet_fix"},     {"instr", "jet_instr"},
        {"isnull", "jet_isnull"}, {"now", "jet_now"},   {"date", "jet_date"},   {"year", "jet_year"},
        {"month", "jet_month"}, {"day", "jet_day"},     {"space", "jet_space"}, {"chr", "jet_chr"},
        {"asc", "jet_asc"},
    };
    return m;
}

// Words that stay keywords; any other word SQLite reserves is a name here.
const QSet<QString>& dialectKeywords() {
    static const QSet<QString> k = {
        "select", "from", "where", "and", "or", "not", "in", "like", "is", "null", "by", "having",
        "inner", "left", "right", "outer", "join", "on", "as", "asc", "desc", "distinct", "union",
        "all", "insert", "into", "values", "update", "set", "delete", "between", "exists", "top",
        "distinctrow", "true", "false", "mod", "create", "table", "index", "unique", "drop", "alter",
        "add", "column", "primary", "key", "constraint", "references", "escape", "xor", "collate",
    };
    return k;
}

// A call to one of these marks the statement as not a simple select.
const QSet<QString>& aggregates() {
    static const QSet<QString> a = {"count", "sum", "min", "max", "avg", "first", "last", "group_concat", "total"};
    return a;
}

// Index of the nearest non-Space token before i, or -1 when none; sigAfter mirrors it, and
// sigAfter(toks, -1) finds the first significant token.
int sigBefore(const std::vector<Tok>& toks, int i) {
    for (int j = i - 1; j >= 0; --j)
        if (toks[j].t != T::Space) return j;
    return -1;
}

int sigAfter(const std::vector<Tok>& toks, int i) {
    for (int j = i + 1; j < static_cast<int>(toks.size()); ++j)
        if (toks[j].t != T::Space) return j;
    return -1;
}

bool isPunct(const Tok& t, const char* p) { return t.t == T::Punct && t.text == QLatin1String(p); }

// True where the token at j ends an operand of "&": "&" binds more loosely
// than arithmetic but more tightly than comparisons and the logical words.
bool endsConcatOperand(const std::vector<Tok>& toks, int j) {
    static const QSet<QString> compare = {"=", "<>", "<", ">", "<=", ">=", "!=", "==", ",", ";"};
    static const QSet<QString> words = {
        "select", "from", "where", "and", "or", "not", "xor", "eqv", "imp", "in", "like", "is", "between",
        "as", "on", "having", "by", "asc", "desc", "distinct", "distinctrow", "all", "union", "into",
        "values", "set", "exists", "top", "escape", "collate", "then", "else", "when", "end", "join",
        "inner", "outer", "left", "right", "update", "insert", "delete",
    };
    const Tok& t = toks[j];
    if (t.t == T::Punct) return compare.contains(t.text);
    if (t.t == T::Number) {  // the count of TOP n
        const int p = sigBefore(toks, j);
        return p >= 0 && toks[p].t == T::Word && toks[p].word == QLatin1String("top");
    }
    if (t.t != T::Word) return false;
    const int p = sigBefore(toks, j), n = sigAfter(toks, j);
    // A word after . or ! or before . is part of a dotted name such as t.select, so it never ends
    // an operand.
    if (p >= 0 && (isPunct(toks[p], ".") || isPunct(toks[p], "!"))) return false;
    if (n >= 0 && isPunct(toks[n], ".")) return false;
    // ORDER and GROUP end an operand only before BY; otherwise they are names.
    if (t.word == QLatin1String("order") || t.word == QLatin1String("group"))
        return n >= 0 && toks[n].t == T::Word && toks[n].word == QLatin1String("by");
    if ((t.word == QLatin1String("left") || t.word == QLatin1String("right")) && n >= 0 && isPunct(toks[n], "("))
        return false;  // the functions Left( and Right(
    return words.contains(t.word);
}

// Rewrites each chain a & b & c as jet_cat(jet_cat(a, b), c): "&" treats
// Null as empty text (only Null & Null is Null) and writes numbers as text,
// where SQLite's || would give Null.
void rewriteConcat(std::vector<Tok>& toks, const QString& sql) {
    // Each pass rewrites the first remaining & chain in full, so the loop ends once no & is left.
    for (;;) {
        int amp = -1;
        for (int j = 0; j < static_cast<int>(toks.size()); ++j)
            if (isPunct(toks[j], "&")) { amp = j; break; }
        if (amp < 0) return;

        // The left operand runs back to the nearest boundary at its level.
        int start = amp, depth = 0;
        // Walking left, a ) opens a group that is taken whole, so (a + b) & c keeps its
        // parentheses, and an unmatched ( stops the operand inside an argument list as in f(a &
        // b).
        for (int j = amp - 1; j >= 0; --j) {
            if (isPunct(toks[j], ")")) ++depth;
            else if (isPunct(toks[j], "(")) {
                if (depth == 0) break;
                --depth;
            } else if (depth == 0 && endsConcatOperand(toks, j)) break;
            start = j;
        }
        // The right side: operands split by "&" at this level up to a boundary.
        std::vector<std::pair<int, int>> parts{{start, amp}};
        int from = amp + 1, end = amp + 1;
        depth = 0;
        for (; end < static_cast<int>(toks.size()); ++end) {
            if (isPunct(toks[end], "(")) ++depth;
            else if (isPunct(toks[end], ")")) {
                if (depth == 0) break;
                --depth;
            } else if (depth == 0 && isPunct(toks[end], "&")) {
                parts.push_back({from, end});
                from = end + 1;
            } else if (depth == 0 && endsConcatOperand(toks, end)) break;
        }
        parts.push_back({from, end});
        // Surrounding spaces are trimmed; an empty operand, as in a & & b or a trailing &, is a
        // syntax error.
        for (auto& [b, e] : parts) {
            while (b < e && toks[b].t == T::Space) ++b;
            while (e > b && toks[e - 1].t == T::Space) --e;
            if (b == e) syntax(sql, QStringLiteral("missing operand of &"));
        }

        // x = a & b & c + 1 becomes x = jet_cat(jet_cat(a, b), c + 1): one jet_cat( per & is
        // emitted first, then each later operand is followed by its closing parenthesis. jet_cat
        // is Raw, so translateSql writes it unchanged.
        std::vector<Tok> chain;
        for (size_t k = 1; k < parts.size(); ++k) {
            chain.push_back({T::Raw, QStringLiteral("jet_cat"), {}});
            chain.push_back({T::Punct, QStringLiteral("("), {}});
        }
        for (size_t k = 0; k < parts.size(); ++k) {
            if (k > 0) {
                chain.push_back({T::Punct, QStringLiteral(","), {}});
                chain.push_back({T::Space, QStringLiteral(" "), {}});
            }
            chain.insert(chain.end(), toks.begin() + parts[k].first, toks.begin() + parts[k].second);
            if (k > 0) chain.push_back({T::Punct, QStringLiteral(")"), {}});
        }
        // The whole chain, from the first operand's start to the last one's end, is replaced in
        // place.
        const int first = parts.front().first, last = parts.back().second;
        toks.erase(toks.begin() + first, toks.begin() + last);
        toks.insert(toks.begin() + first, chain.begin(), chain.end());
    }
}

bool isWordTok(const Tok& t, const char* w) { return t.t == T::Word && t.word == QLatin1String(w); }

// UPDATE's columns to set are plain names to SQLite: "SET t.col = …" and
// "SET [t].[col] = …" lose their qualifier.
void unqualifySetTargets(std::vector<Tok>& toks) {
    // Only statements whose first token is UPDATE are touched, and only when a top-level SET is
    // found.
    const int upd = sigAfter(toks, -1);
    if (upd < 0 || !isWordTok(toks[upd], "update")) return;
    int set = -1, depth = 0;
    for (int j = 0; j < static_cast<int>(toks.size()); ++j) {
        if (isPunct(toks[j], "(")) ++depth;
        else if (isPunct(toks[j], ")")) --depth;
        else if (depth == 0 && isWordTok(toks[j], "set")) { set = j; break; }
    }
    if (set < 0) return;
    depth = 0;
    bool target = true;  // the next name is a column to set
    for (int j = set + 1; j < static_cast<int>(toks.size()); ++j) {
        const Tok& t = toks[j];
        if (t.t == T::Space) continue;
        if (isPunct(t, "(")) ++depth;
        else if (isPunct(t, ")")) --depth;
        // Stops at the top-level WHERE or FROM, so names after the SET list, including the FROM
        // and WHERE that rewriteUpdateJoin appends, keep their qualifiers.
        if (depth == 0 && (isWordTok(t, "where") || isWordTok(t, "from"))) return;
        if (depth == 0 && isPunct(t, ",")) { target = true; continue; }
        // A target followed by . or ! loses the qualifier, the separator and the spaces after
        // them: SET t.a = 1, [t].[b] = 2 becomes SET a = 1, [b] = 2 in SQLite quoting.
        if (target && (t.t == T::Word || t.t == T::Quoted)) {
            const int dot = sigAfter(toks, j);
            if (dot >= 0 && (isPunct(toks[dot], ".") || isPunct(toks[dot], "!"))) {
                toks.erase(toks.begin() + j, toks.begin() + dot + 1);
                while (j < static_cast<int>(toks.size()) && toks[j].t == T::Space) toks.erase(toks.begin() + j);
            }
        }
        // Any other significant token ends the target position until the next top-level comma.
        target = false;
    }
}

// UPDATE a INNER JOIN b ON x [INNER JOIN c ON y] SET … [WHERE w] becomes
// UPDATE a SET … FROM b, c WHERE (x) AND (y) [AND (w)]: SQLite writes the
// first table and reads the others.
void rewriteUpdateJoin(std::vector<Tok>& toks, const QString& sql) {
    // Rewritten only when JOIN appears before the top-level SET of a statement that starts with
    // UPDATE.
    int set = -1, depth = 0;
    bool join = false;
    for (int j = 0; j < static_cast<int>(toks.size()); ++j) {
        if (isPunct(toks[j], "(")) ++depth;
        else if (isPunct(toks[j], ")")) --depth;
        else if (isWordTok(toks[j], "join")) join = true;
        else if (depth == 0 && isWordTok(toks[j], "set")) { set = j; break; }
    }
    const int upd = sigAfter(toks, -1);
    if (!join || set < 0 || upd < 0 || !isWordTok(toks[upd], "update")) return;

    using Span = std::vector<Tok>;
    auto trim = [](Span s) {
        while (!s.empty() && s.front().t == T::Space) s.erase(s.begin());
        while (!s.empty() && s.back().t == T::Space) s.pop_back();
        return s;
    };
    // Parentheses that only group joins are dropped: leading "(" of a table,
    // and the ")" that close such groups after a table or a condition.
    auto balance = [&](Span s) {
        s = trim(s);
        while (!s.empty() && isPunct(s.front(), "(")) s = trim(Span(s.begin() + 1, s.end()));
        // d counts unmatched parentheses; while more ) than ( remain, trailing ones are dropped,
        // so "a.id = b.id)" becomes "a.id = b.id".
        int d = 0;
        for (const Tok& t : s) d += isPunct(t, "(") ? 1 : isPunct(t, ")") ? -1 : 0;
        while (d < 0 && !s.empty() && isPunct(s.back(), ")")) {
            s = trim(Span(s.begin(), s.end() - 1));
            ++d;
        }
        return s;
    };
    Span first;
    std::vector<Span> tables, conds;
    Span cur;
    // First collects the target table up to the first JOIN, Table collects each joined table up to
    // ON, and Cond collects a condition up to the next JOIN or SET; INNER is skipped and outer
    // joins are refused.
    enum { First, Table, Cond } state = First;
    for (int j = upd + 1; j < set; ++j) {
        const Tok& t = toks[j];
        if (isWordTok(t, "inner")) continue;
        if (isWordTok(t, "left") || isWordTok(t, "right") || isWordTok(t, "outer"))
            syntax(sql, QStringLiteral("only INNER JOIN can be updated"));
        if (isWordTok(t, "join")) {
            if (state == First) first = balance(cur);
            else if (state == Cond) conds.push_back(balance(cur));
            else syntax(sql, QStringLiteral("JOIN without ON"));
            cur.clear();
            state = Table;
            continue;
        }
        if (state == Table && isWordTok(t, "on")) {
            tables.push_back(balance(cur));
            cur.clear();
            state = Cond;
            continue;
        }
        cur.push_back(t);
    }
    // The last condition ends at SET, so the walk must finish in Cond.
    if (state != Cond) syntax(sql, QStringLiteral("JOIN without ON"));
    conds.push_back(balance(cur));
    for (const Span& s : tables)
        if (s.empty()) syntax(sql, QStringLiteral("missing table"));
    for (const Span& s : conds)
        if (s.empty()) syntax(sql, QStringLiteral("missing join condition"));

    // The SET list runs to the top-level WHERE.
    int where = -1;
    depth = 0;
    for (int j = set + 1; j < static_cast<int>(toks.size()); ++j) {
        if (isPunct(toks[j], "(")) ++depth;
        else if (isPunct(toks[j], ")")) --depth;
        else if (depth == 0 && isWordTok(toks[j], "where")) { where = j; break; }
    }
    const int setEnd = where < 0 ? static_cast<int>(toks.size()) : where;

    const Tok sp{T::Space, QStringLiteral(" "), {}};
    // Added keywords carry upper-case text and a lower-case word, so translateSql treats them as
    // keywords.
    auto word = [](const char* w) { return Tok{T::Word, QString::fromLatin1(w).toUpper(), QString::fromLatin1(w)}; };
    auto punct = [](const char* p) { return Tok{T::Punct, QString::fromLatin1(p), {}}; };
    // UPDATE (a INNER JOIN b ON a.id = b.id) SET a.x = b.y WHERE b.z = 1 becomes UPDATE a SET a.x
    // = b.y FROM b WHERE (a.id = b.id) AND (b.z = 1); unqualifySetTargets later removes the a.
    // from a.x.
    Span out(toks.begin(), toks.begin() + upd + 1);
    out.push_back(sp);
    out.insert(out.end(), first.begin(), first.end());
    out.push_back(sp);
    out.insert(out.end(), toks.begin() + set, toks.begin() + setEnd);
    while (!out.empty() && out.back().t == T::Space) out.pop_back();
    out.push_back(sp);
    out.push_back(word("from"));
    for (size_t k = 0; k < tables.size(); ++k) {
        if (k > 0) out.push_back(punct(","));
        out.push_back(sp);
        out.insert(out.end(), tables[k].begin(), tables[k].end());
    }
    out.push_back(sp);
    out.push_back(word("where"));
    for (size_t k = 0; k < conds.size(); ++k) {
        if (k > 0) { out.push_back(sp); out.push_back(word("and")); }
        out.push_back(sp);
        out.push_back(punct("("));
        out.insert(out.end(), conds[k].begin(), conds[k].end());
        out.push_back(punct(")"));
    }
    if (where >= 0) {
        out.push_back(sp);
        out.push_back(word("and"));
        out.push_back(sp);
        out.push_back(punct("("));
        out.insert(out.end(), toks.begin() + where + 1, toks.end());
        out.push_back(punct(")"));
    }
    toks = std::move(out);
}

// A non-zero result of sqlite3_keyword_check means SQLite reserves the word, so it must be quoted
// to serve as a name.
bool sqliteKeyword(const QString& w) {
    const QByteArray b = w.toUtf8();
    return sqlite3_keyword_check(b.constData(), b.size()) != 0;
}

}  // namespace

Translated translateSql(const QString& jetSql, const std::function<QString(const QString&)>& attachAlias) {
    std::vector<Tok> toks = tokenize(jetSql);
    // Drop trailing blanks and semicolons.
    while (!toks.empty() && (toks.back().t == T::Space || (toks.back().t == T::Punct && toks.back().text == ";")))
        toks.pop_back();
    while (!toks.empty() && toks.front().t == T::Space) toks.erase(toks.begin());
    // The & rewrite runs first, so chains inside SET and WHERE are already jet_cat calls when
    // rewriteUpdateJoin moves those spans; unqualifySetTargets runs last and sees the final SET
    // list.
    rewriteConcat(toks, jetSql);
    rewriteUpdateJoin(toks, jetSql);
    unqualifySetTargets(toks);

    Translated tr;
    auto nextSig = [&](size_t i) -> int {
        for (size_t j = i + 1; j < toks.size(); ++j)
            if (toks[j].t != T::Space) return static_cast<int>(j);
        return -1;
    };
    auto prevSig = [&](size_t i) -> int {
        for (int j = static_cast<int>(i) - 1; j >= 0; --j)
            if (toks[j].t != T::Space) return j;
        return -1;
    };
    auto isWord = [&](int j, const char* w) { return j >= 0 && toks[j].t == T::Word && toks[j].word == QLatin1String(w); };

    // kind is the statement's first word in lower case, such as select, update or create.
    for (const Tok& t : toks)
        if (t.t == T::Word) { tr.kind = t.word; break; }
    const bool isDdl = tr.kind == "create" || tr.kind == "alter" || tr.kind == "drop";

    QString out;
    int depth = 0;
    int outerSelects = 0;
    QString limit;
    bool fromRegion = false;   // inside the outer FROM clause
    bool expectTable = false;  // the next name is a table
    bool afterTable = false;   // a table was just named: an alias may follow
    bool pendingDeleteStar = false;
    // simpleSelect starts true for a SELECT and is cleared by aggregates, an outer DISTINCT, an
    // outer GROUP BY, UNION, a sub-select in FROM or a table name followed by (.
    tr.simpleSelect = tr.kind == "select";
    std::vector<int> emittedIdentPos;  // start offsets in `out` of names just emitted (for IN '<file>')

    for (size_t i = 0; i < toks.size(); ++i) {
        Tok& t = toks[i];
        const int nx = nextSig(i);
        const int pv = prevSig(i);
        switch (t.t) {
        case T::Space:
            out += ' ';
            break;
        case T::String:
            // Text right after IN, in the FROM region, once a table has been emitted, names a
            // file: the caller's attachAlias gives its alias and the file is listed in
            // attachFiles.
            if (isWord(pv, "in") && !emittedIdentPos.empty() && fromRegion) {
                // Table IN '<file>': read the table from that file.
                const QString alias = attachAlias(t.word);
                tr.attachFiles << t.word;
                // Remove the emitted " IN" and qualify the table name.
                const int inPos = out.lastIndexOf(QLatin1String("IN"), -1, Qt::CaseInsensitive);
                out.truncate(inPos);
                while (out.endsWith(' ')) out.chop(1);
                out.insert(emittedIdentPos.back(), quoteIdent(alias) + '.');
                afterTable = true;
                break;
            }
            out += t.text;
            afterTable = false;
            break;
        case T::Date:
        case T::Number:
            out += t.text;
            afterTable = false;
            break;
        case T::Param:
        case T::Raw:
            out += t.text;
            afterTable = false;
            break;
        case T::Quoted: {
            const int pos = out.size();
            out += t.text;
            // A quoted name where a table is expected goes into tr.from with its first and last
            // character stripped, as both name and ref; a quoted name right after a table becomes
            // that table's ref.
            if (fromRegion && depth >= 0 && expectTable) {
                tr.from.push_back({t.text.mid(1, t.text.size() - 2), t.text.mid(1, t.text.size() - 2)});
                emittedIdentPos.push_back(pos);
                expectTable = false;
                afterTable = true;
            } else if (afterTable && !tr.from.empty()) {
                tr.from.back().ref = t.text.mid(1, t.text.size() - 2);
                afterTable = false;
            }
            break;
        }
        case T::Punct: {
            afterTable = false;
            const QString& p = t.text;
            if (p == "(") {
                ++depth;
                out += p;
            } else if (p == ")") {
                --depth;
                out += p;
            } else if (p == "/") {
                // Division works in floating point: 7 / 2 becomes 7 * 1.0 / 2, which SQLite gives
                // as 3.5 rather than the integer 3.
                out += QStringLiteral("* 1.0 /");
            } else if (p == "*" && pendingDeleteStar) {
                // The * of DELETE * FROM t is dropped, since SQLite takes DELETE FROM t.
                pendingDeleteStar = false;
            } else if (p == ",") {
                out += p;
                // A top-level comma in FROM introduces another table.
                if (fromRegion && depth == 0) expectTable = true;
            } else if (p == "!" ) {
                out += '.';  // table!field
            } else {
                out += p;
            }
            // Any other punctuation cancels a pending DELETE *.
            if (p != "*") pendingDeleteStar = false;
            break;
        }
        case T::Word: {
            const QString& w = t.word;
            // afterDot and beforeDot mark parts of dotted names, which are never keywords, mapped
            // functions or tables.
            const bool afterDot = pv >= 0 && toks[pv].t == T::Punct && (toks[pv].text == "." || toks[pv].text == "!");
            const bool beforeDot = nx >= 0 && toks[nx].t == T::Punct && toks[nx].text == ".";
            const bool call = nx >= 0 && toks[nx].t == T::Punct && toks[nx].text == "(";
            QString bare = w;
            if (bare.endsWith('$')) bare.chop(1);

            // A mapped function is renamed only when called and not after a dot, with any $
            // dropped: Trim$(x) becomes jet_trim(x).
            if (!afterDot && call && functionMap().contains(bare)) {
                out += functionMap().value(bare);
                if (aggregates().contains(bare)) tr.simpleSelect = false;
                afterTable = false;
                break;
            }
            if (!afterDot && call && aggregates().contains(bare)) {
                tr.simpleSelect = false;
                out += t.text;
                afterTable = false;
                break;
            }
            // Any other name ending in $ is refused as an unknown function.
            if (w.endsWith('$')) syntax(jetSql, QStringLiteral("unknown function %1").arg(t.text));

            if (!afterDot && !beforeDot && dialectKeywords().contains(w)) {
                if (w == "select") {
                    if (depth == 0) ++outerSelects;
                    out += t.text;
                    // Outer select list: drop DISTINCTROW, turn TOP n into LIMIT n.
                    size_t j = i + 1;
                    QString between;
                    // Modifiers after SELECT are consumed in any order: DISTINCTROW and ALL
                    // vanish, DISTINCT is kept, and TOP n is saved for a LIMIT, so SELECT TOP 5 a
                    // FROM t ends with LIMIT 5. TOP is allowed only in the first outer select.
                    for (;;) {
                        const int k = nextSig(j - 1);
                        if (k < 0) break;
                        if (isWord(k, "distinctrow")) { j = k + 1; continue; }
                        if (isWord(k, "distinct")) {
                            between += QStringLiteral(" DISTINCT");
                            if (depth == 0) tr.simpleSelect = false;
                            j = k + 1;
                            continue;
                        }
                        if (isWord(k, "all")) { j = k + 1; continue; }
                        if (isWord(k, "top")) {
                            const int num = nextSig(k);
                            if (num < 0 || toks[num].t != T::Number) syntax(jetSql, QStringLiteral("TOP needs a number"));
                            if (depth == 0 && outerSelects == 1) limit = toks[num].text;
                            else syntax(jetSql, QStringLiteral("TOP only in the outer select"));
                            j = num + 1;
                            continue;
                        }
                        break;
                    }
                    out += between + ' ';
                    if (depth == 0 && outerSelects == 1) {
                        // selectListPos marks where the first outer select list begins in out; it
                        // becomes a UTF-8 byte offset at the end.
                        tr.selectListPos = out.size();
                    }
                    i = j - 1;
                    afterTable = false;
                    break;
                }
                // Only an outer FROM of SELECT or DELETE starts the FROM region.
                if (w == "from" && depth == 0 && (tr.kind == "select" || tr.kind == "delete")) {
                    fromRegion = true;
                    expectTable = true;
                } else if (w == "into" || w == "update") {
                    expectTable = true;
                    fromRegion = true;  // so IN '<file>' and the table are seen
                } else if (w == "join") {
                    expectTable = true;
                } else if (w == "on" || w == "where" || w == "set" || w == "values" || w == "having") {
                    if (w != "on") fromRegion = false;
                    expectTable = false;
                } else if (w == "by" || w == "union") {
                    fromRegion = false;
                    if (w == "union") tr.simpleSelect = false;
                } else if (w == "delete") {
                    // DELETE followed directly by * arms the dropping of that *.
                    const int k = nextSig(i);
                    pendingDeleteStar = k >= 0 && toks[k].t == T::Punct && toks[k].text == "*";
                }
                // True becomes -1 and False 0, the dialect's truth values; Mod becomes %.
                if (w == "true") out += QStringLiteral("-1");
                else if (w == "false") out += QStringLiteral("0");
                else if (w == "mod") out += QStringLiteral("%");
                else out += t.text;
                // AS keeps afterTable, so in FROM t AS x the x becomes the ref of t.
                if (w != "as") afterTable = false;
                break;
            }
            // ORDER BY / GROUP BY stay keywords; alone they are names.
            if (!afterDot && !beforeDot && (w == "order" || w == "group")) {
                const int k = nextSig(i);
                if (k >= 0 && isWord(k, "by")) {
                    // GROUP BY at top level makes the select not simple; either clause ends the
                    // FROM region.
                    if (w == "group" && depth == 0) tr.simpleSelect = false;
                    if (depth == 0) fromRegion = false;
                    out += t.text;
                    afterTable = false;
                    break;
                }
            }
            // Other keywords of this dialect that SQLite does not know stay as they are.
            if (isDdl && !afterDot && !beforeDot) {
                out += t.text;
                break;
            }
            // A name.
            const int pos = out.size();
            // Names SQLite reserves, and ORDER, GROUP and DEFAULT used as names, are quoted
            // through quoteIdent, so a column named Order that is not followed by BY is written
            // quoted.
            const bool quote = sqliteKeyword(w) || w == "order" || w == "group" || w == "default";
            out += quote ? quoteIdent(t.text) : t.text;
            if (beforeDot) {
                // Qualifier: the name follows.
                break;
            }
            if (afterDot) {
                afterTable = false;
                break;
            }
            if (fromRegion && expectTable) {
                const int k = nextSig(i);
                if (k >= 0 && toks[k].t == T::Punct && toks[k].text == "(") {
                    tr.simpleSelect = false;  // table-valued function or similar
                }
                tr.from.push_back({t.text, t.text});
                emittedIdentPos.push_back(pos);
                expectTable = false;
                afterTable = true;
            } else if (afterTable && !tr.from.empty() && w != "as") {
                tr.from.back().ref = t.text;
                afterTable = false;
            }
            break;
        }
        }
        // A sub-select inside FROM makes the outer rows unrelated to one table.
        if (fromRegion && t.t == T::Word && t.word == "select" && depth > 0) tr.simpleSelect = false;
    }
    // TOP n from the outer select becomes a trailing LIMIT n.
    if (!limit.isEmpty()) out += QStringLiteral(" LIMIT ") + limit;
    tr.sql = out.toUtf8();
    // The character offset becomes a byte offset into the UTF-8 sql by counting the bytes of the
    // text before it.
    if (tr.selectListPos >= 0) tr.selectListPos = out.left(tr.selectListPos).toUtf8().size();
    return tr;
}

}  // namespace jet
