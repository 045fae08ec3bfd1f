/*
 * Implements small helpers on texts, delimiter-closed lists, paths, files and database checks.
 * Most helpers turn a failure into an empty or false answer instead of passing the error on; only
 * ZeroPad and ChooseDirectory show a message. Lists are plain strings in which each item ends with
 * its delimiter, so GetListItem, RemoveListItem and WrapText scan positions rather than splitting.
 * DirectoryExists first checks the text with IsValidPath; both it and FileExists resolve the path
 * through the platform layer and answer false on any exception.
 */
#include "shared/shareable.h"

#include "platform/jet/jet.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "platform/ui/cursor.h"
#include "platform/ui/msgbox.h"
#include "platform/win/win.h"

#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mds {

// ---- Texts and lists ----

QString PadRight(const QString& text, int width) {
    if (text.size() >= width) return text;
    return text + QString(width - text.size(), u' ');
}

QString ZeroPad(int number, int width) {
    const QString digits = QString::number(number);
    if (digits.size() > width) {
        ui::MsgBox(QStringLiteral("Invalid procedure call or argument"), ui::vbOKOnly);
        return {};
    }
    return QString(width - digits.size(), u'0') + digits;
}

int CountChar(const QString& text, const QString& ch) {
    if (ch.size() != 1) return 0;
    return static_cast<int>(text.count(ch[0]));
}

QString GetListItem(const QString& text, int index, const QString& delimiter) {
    if (rt::Trim(text).isEmpty() || delimiter.isEmpty() || index < 0) return {};
    // The scan covers as many characters as the trimmed text has.
    const int scan = std::min<int>(rt::Trim(text).size(), text.size());
    int seen = 0;
    int itemStart = 0;
    for (int i = 0; i < scan; ++i) {
        if (QStringView(text).mid(i).startsWith(delimiter)) {
            // Example: "A;B;C" with index 1: the ';' at 1 closes item 0, the ';' at 3 closes item
            // 1, giving "B"; index 2 gives "", since no ';' closes "C".
            if (seen == index) return text.mid(itemStart, i - itemStart);
            ++seen;
            itemStart = i + static_cast<int>(delimiter.size());
            // Jumps past a multi-character delimiter, so its later characters are not taken as the
            // start of another.
            i = itemStart - 1;
        }
    }
    return {};
}

QString RemoveListItem(const QString& text, const QString& item, const QString& delimiter) {
    if (item.isEmpty()) return text;
    const qsizetype at = text.indexOf(item);
    if (at < 0) return text;
    // The next delimiter from the item's start, so an item that carries
    // its own closing delimiter removes just itself.
    const qsizetype end = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, at);
    if (end < 0) return text.left(at);
    // Example: "X;Y;Z;" with item "Y;": at is 2, the next ';' from there is at 3, giving "X;" +
    // "Z;" = "X;Z;".
    return text.left(at) + text.mid(end + delimiter.size());
}

QString RemoveKeyword(const QString& flags, const QString& keyword) {
    return RemoveListItem(flags, keyword, QStringLiteral(";"));
}

QString ExtractFrom(const QString& text, const QString& search, const QString& stop) {
    if (search.isEmpty()) return {};
    const qsizetype at = text.indexOf(search);
    if (at < 0) return {};
    // The stop is searched for after the search text, so a stop character inside the search text
    // does not end the result.
    const qsizetype end = stop.isEmpty() ? -1 : text.indexOf(stop, at + search.size());
    return end < 0 ? text.mid(at) : text.mid(at, end - at);
}

int FindCharBackward(const QString& text, int start, const QString& ch) {
    // Positions are 1-based and the loop stops at 2, so a match at position 1 is not taken;
    // positions past the end of the text are skipped.
    for (int i = start; i >= 2; --i) {
        if (i <= text.size() && QStringView(text).mid(i - 1, 1) == ch) return i;
    }
    return start;
}

namespace {

QString finishLine(QString line, int width) {
    // Drops the CR LF of a line cut just after LF, then trims and pads; every cut is at most width
    // long, so each line comes out exactly width characters.
    if (line.endsWith(QLatin1String("\r\n"))) line.chop(2);
    return PadRight(rt::Trim(line), width);
}

}  // namespace

void WrapText(QStringList& lines, QString& text, int width) {
    if (width < 1) width = 1;
    // The line ends are looked up afresh in what is left of the text, so
    // that every CR LF ends its own line. The rest is kept whole (no cap
    // on its length), so a long text loses nothing.
    while (text.size() > width || text.contains(u'\r')) {
        const int cr = static_cast<int>(text.indexOf(u'\r')) + 1;
        const int lf = static_cast<int>(text.indexOf(u'\n')) + 1;
        int end;
        // A CR LF pair that fits within the width ends the line just after the LF; otherwise the
        // cut is at the last blank up to the width, or at the width itself. end is at least 1, so
        // each pass shortens the text. Example: width 10, "hello world foo": the blank at 6 gives
        // "hello" padded to 10, and "world foo" (9 characters) is finished after the loop.
        if (cr > 0 && lf == cr + 1 && lf <= width) {
            end = lf;
        } else {
            end = FindCharBackward(text, width, QStringLiteral(" "));
        }
        AppendToList(lines, finishLine(text.left(end), width));
        text = text.mid(end);
    }
    AppendToList(lines, finishLine(text, width));
}

void AppendToList(QStringList& lines, const QString& text) {
    // A caller must seed the list with a first element, or WrapText adds nothing.
    if (lines.isEmpty()) return;
    lines.append(text);
}

QString GetFixedField(const QString& record, int start, int length) {
    if (length <= 0) return {};
    // A start below 1 yields an all-blank field, and a cut past the end is padded: record "ABC",
    // start 2, length 4 gives "BC  ".
    const QString cut = start >= 1 ? record.mid(start - 1, length) : QString();
    return PadRight(cut, length);
}

// ---- Paths and files ----

QString AddBackslash(const QString& path) { return win::AddBackslash(path); }

QString SplitPath(const QString& path, QString& fileName) {
    const qsizetype last = path.lastIndexOf(u'/');
    if (last < 0) {
        fileName = path;
        return {};
    }
    fileName = path.mid(last + 1);
    // A path ending in "/" yields the folder with the file name "nofile", which ChooseDirectory
    // relies on to keep a folder whole.
    if (fileName.isEmpty()) fileName = QStringLiteral("nofile");
    return path.left(last + 1);
}

bool FileExists(const QString& path) {
    if (rt::Trim(path).isEmpty()) return false;
    try {
        const QFileInfo info(win::ResolvePath(path));
        return info.exists() && info.isFile() && !info.isHidden();
    } catch (...) {
        return false;
    }
}

bool DirectoryExists(const QString& path) {
    if (!IsValidPath(path)) return false;
    QString p = rt::Trim(path);
    // The root is accepted without asking the file system; any other path loses its closing "/"
    // before the check.
    if (p == u"/") return true;
    if (p.endsWith(u'/')) p.chop(1);
    try {
        return QFileInfo::exists(win::ResolvePath(p));
    } catch (...) {
        return false;
    }
}

bool IsValidPath(const QString& path) {
    static const QString allowed =
        QStringLiteral("!#$%&'()-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`{}~.\u00FC\u00E4\u00F6\u00C4\u00D6\u00DC\u00DF ");
    QString p = rt::Trim(path);
    if (p.contains(u'*') || p.contains(u'?')) return false;
    if (!p.startsWith(u'/')) return false;
    // With a closing "/" added, "/a" and "/a/" are judged alike.
    if (!p.endsWith(u'/')) p += u'/';
    if (p == u"/") return true;
    if (p.contains(QLatin1String("//"))) return false;
    for (qsizetype i = 1; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'/') continue;
        // Each character except "/" is upper-cased before the check, so lower-case letters pass
        // against the upper-case set.
        if (!allowed.contains(c.toUpper())) return false;
    }
    return true;
}

QString ReadTextFile(const QString& path) {
    QString out;
    QFile file(win::ResolvePath(path));
    if (!file.open(QIODevice::ReadOnly)) return out;
    const QString all = QString::fromLocal8Bit(file.readAll());
    qsizetype i = 0;
    while (i < all.size()) {
        qsizetype j = i;
        while (j < all.size() && all[j] != u'\r' && all[j] != u'\n') ++j;
        out += all.mid(i, j - i) + QStringLiteral("\r\n");
        // Lines end at CR, at LF or at a CR LF pair, and each is rewritten as CR LF: "a\nb\r\nc"
        // becomes "a\r\nb\r\nc\r\n"; an empty file gives "".
        if (j < all.size() && all[j] == u'\r' && j + 1 < all.size() && all[j + 1] == u'\n') ++j;
        i = j + 1;
    }
    return out;
}

// ---- Database checks ----

bool TableExists(const QString& tableName, jet::Database& db) {
    try {
        const bool exists = db.TableExists(rt::Trim(tableName));
        jet::Idle(jet::dbFreeLocks);
        return exists;
    } catch (...) {
        return false;
    }
}

bool FieldExists(const QString& columnList, const QString& tableName, jet::Database& db) {
    if (!TableExists(tableName, db)) return false;
    try {
        // Each column of the list is checked by name; nothing of the list
        // goes into SQL text.
        const QStringList columns = rt::Trim(columnList).split(u',');
        for (QString column : columns) {
            column = column.trimmed();
            // A bracketed name such as "[Last Name]" is checked without its brackets.
            if (column.startsWith(u'[') && column.endsWith(u']')) column = column.mid(1, column.size() - 2);
            if (column.isEmpty() || !db.FieldExists(rt::Trim(tableName), column)) return false;
        }
        jet::Idle(jet::dbFreeLocks);
        return true;
    } catch (...) {
        return false;
    }
}

QString SeekValue(jet::Recordset& rs, const QString& indexName, const QString& columnName,
                  const QString& comparison, const QString& keyList) {
    try {
        const int count = CountChar(keyList, QStringLiteral(";"));
        std::vector<rt::Variant> keys;
        if (count == 0) {
            keys.emplace_back(keyList);
        } else {
            // More than five ';' keep only the first item; up to five take one key per closed
            // item, so "A;B;" seeks on A and B.
            const int used = count > 5 ? 1 : count;
            for (int i = 0; i < used; ++i) keys.emplace_back(GetListItem(keyList, i, QStringLiteral(";")));
        }
        rs.setIndex(indexName);
        rs.Seek(comparison, keys);
        if (rs.NoMatch()) return QStringLiteral("-");
        return rs.Fields(columnName).toText();
    } catch (...) {
        return {};
    }
}

// ---- Checks of values ----

bool IsStateCode(const QString& code) {
    static const QStringList codes = QStringLiteral(
        "AL;AK;AZ;AR;CA;CO;CT;DE;DC;FL;GA;HI;ID;IL;IN;IA;KS;KY;LA;ME;MD;MA;MI;MN;MS;MO;MT;NE;NV;NH;NJ;"
        "NM;NY;NC;ND;OH;OK;OR;PA;PR;RI;SC;SD;TN;TX;UT;VT;VA;WA;WV;WI;WY;VI").split(u';');
    return codes.contains(code);
}

bool IsValidForEditType(int editType, const QString& value, const QString& code) {
    // Types 1 to 5 never match. Type 7 needs the trimmed value to be the code plus ".", or the
    // one-character value itself: code "A" accepts "A." and "A". Other types compare only the
    // first character, so "AB" counts as "A".
    if (editType >= 1 && editType <= 5) return false;
    if (editType == 7) {
        return rt::Trim(value) == code + u'.' || (value.size() == 1 && value == code);
    }
    return value.left(1) == code;
}

// ---- Windows ----

void CenterForm(QWidget* window) {
    if (!window) return;
    ui::CursorScope busy;
    if (QScreen* screen = window->screen()) {
        const QRect s = screen->geometry();
        window->move(s.x() + (s.width() - window->width()) / 2,
                     s.y() + s.height() / 2 - window->height() / 2);
    }
}

QString ChooseDirectory(QString& folder, QString& defaultFolder,
                        const std::function<QString(const QString& startFolder)>& selectDir) {
    try {
        folder = AddBackslash(folder);
        defaultFolder = AddBackslash(defaultFolder);
        QString fileName;
        // The start is the folder part of the given folder, or of the default one when the given
        // folder is blank. Both already end in "/", so SplitPath keeps them whole.
        QString start = SplitPath(rt::Trim(folder).isEmpty() ? defaultFolder : folder, fileName);
        if (!DirectoryExists(start)) start = AddBackslash(win::ProgramFolder());
        if (!selectDir) throw rt::Error(rt::err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        const QString chosen = selectDir(start);
        // Cancel returns the folder as normalized above; an error shows its text and returns "".
        if (chosen == u"None") return folder;
        return chosen;
    } catch (const rt::Error& e) {
        ui::MsgBox(e.description(), ui::vbOKOnly);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromLocal8Bit(e.what()), ui::vbOKOnly);
    }
    return {};
}

}  // namespace mds
