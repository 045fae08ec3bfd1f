/*
 * Implements the win.h services with Qt and the file system. INI files are read into a list of
 * lines plus their line-end style. findSection, sectionEnd and findKey locate lines in that list;
 * GetPrivateProfileString reads from it, and WritePrivateProfileString edits it and writes the
 * whole file back through QSaveFile. Both INI calls first pass the file name through ResolvePath,
 * so an existing file whose name differs only in case is used. ProgramFolder and SetProgramFolder
 * share one static override.
 */
#include "platform/win/win.h"

#include "platform/runtime/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <optional>
#include <vector>

namespace win {

namespace {

// Function-local static shared by ProgramFolder and SetProgramFolder; empty means no override is
// set.
QString& programFolderOverride() {
    static QString folder;
    return folder;
}

// The size check keeps "/" itself; "/tmp/cfg//" becomes "/tmp/cfg".
QString withoutTrailingSlash(QString p) {
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

// An empty folder gives the bare name, and the root "/" with "a" gives "/a" rather than "//a".
QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// QFileInfo::exists follows links, so a dangling link would count as missing; the isSymLink check
// makes it count as present.
bool exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// ---- INI files ----------------------------------------------------------------

struct IniFile {
    // Lines are stored without their line ends; crlf records which ending to use when the file is
    // written back.
    std::vector<QString> lines;
    bool crlf = false;
};

// Reads the file's lines; nullopt when it exists but cannot be read, an
// empty file when it does not exist.
std::optional<IniFile> readIni(const QString& path, bool& found) {
    IniFile ini;
    found = false;
    QFile f(path);
    // found stays false: reading then returns the default, and writing starts from an empty list,
    // which creates the file.
    if (!f.exists()) return ini;
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    found = true;
    const QByteArray data = f.readAll();
    // A single CRLF anywhere makes every line be written back with CRLF.
    ini.crlf = data.contains("\r\n");
    QString text = QString::fromUtf8(data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ini.lines = [&] {
        std::vector<QString> out;
        for (const QString& l : text.split(QLatin1Char('\n'))) out.push_back(l);
        // "A=1\n" splits into "A=1" and "", so the empty last piece is dropped; a file without a
        // final line end keeps all its lines.
        if (!out.empty() && out.back().isEmpty()) out.pop_back();  // the final line end
        return out;
    }();
    return ini;
}

// Only lines that start with ";" count as comments.
bool isComment(const QString& trimmed) { return trimmed.startsWith(QLatin1Char(';')); }

// "[ MDS ]" gives "MDS"; a header without "]" takes the rest of the line.
std::optional<QString> sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool sameName(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// Index of the first line of the section's header, or -1.
qsizetype findSection(const IniFile& ini, const QString& section) {
    // The first matching header wins, so a later duplicate section is never reached.
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        const auto name = sectionName(ini.lines[i]);
        if (name && sameName(*name, section)) return static_cast<qsizetype>(i);
    }
    return -1;
}

// One past the last line that belongs to the section starting at header.
qsizetype sectionEnd(const IniFile& ini, qsizetype header) {
    // Blank and comment lines belong to the section; it ends at the next header or at the end of
    // the file.
    size_t i = static_cast<size_t>(header) + 1;
    while (i < ini.lines.size() && !sectionName(ini.lines[i])) ++i;
    return static_cast<qsizetype>(i);
}

// Index of the key's line inside [header + 1, end), or -1.
qsizetype findKey(const IniFile& ini, qsizetype header, qsizetype end, const QString& key) {
    // The name before the first "=" is compared after trimming, so "A = 1" matches key "A". Lines
    // without "=" are skipped, and the first match wins.
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString& line = ini.lines[static_cast<size_t>(i)];
        if (isComment(line.trimmed())) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && sameName(line.left(eq), key)) return i;
    }
    return -1;
}

}  // namespace

QString WindowsDirectory() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // $XDG_CONFIG_HOME is used only when it is non-empty and absolute.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return withoutTrailingSlash(xdg);
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) return QString();
    return joinPath(withoutTrailingSlash(home), QStringLiteral(".config"));
}

QString ProgramFolder() {
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    // Order of lookup: the override, then the application's folder, then the folder of
    // /proc/self/exe with its last component removed.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

void SetProgramFolder(const QString& folder) { programFolderOverride() = withoutTrailingSlash(folder); }

QString AddBackslash(const QString& path) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/'))) return path;
    return path + QLatin1Char('/');
}

QString ResolvePath(const QString& path) {
    // A path that already exists as written is returned unchanged, without a directory scan.
    if (path.isEmpty() || exists(path)) return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const bool trailing = path.endsWith(QLatin1Char('/'));
    // SkipEmptyParts merges "//" into one separator; the leading and trailing "/" are restored
    // separately.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString exact = joinPath(current, part);
        // "." and ".." are kept as written, as is any component that exists as written.
        if (part == QLatin1String(".") || part == QLatin1String("..") || exists(exact)) {
            current = exact;
            continue;
        }
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        QString match;
        // Hidden and system entries are included; the entries are sorted by name, so when several
        // differ only in case, the first in name order wins.
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                      QDir::NoDotAndDotDot,
                                                  QDir::Name);
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        if (match.isEmpty()) {
            // Not there in any case: the rest stays as written.
            current = joinPath(current, parts.mid(i).join(QLatin1Char('/')));
            break;
        }
        current = joinPath(current, match);
    }
    if (trailing && !current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
    return current;
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferLength, const QString& fileName) {
    // A zero or negative buffer gives empty text, not the default.
    if (bufferLength <= 0) return QString("");
    // Keeps bufferLength - 1 characters, leaving room for a terminator: 145 gives 144.
    auto fit = [&](const QString& s) { return s.left(bufferLength - 1); };
    bool found = false;
    const auto ini = readIni(ResolvePath(fileName), found);
    // A file that exists but cannot be read is treated like a missing file.
    if (!ini || !found) return fit(defaultValue);
    const qsizetype header = findSection(*ini, section);
    if (header < 0) return fit(defaultValue);
    const qsizetype line = findKey(*ini, header, sectionEnd(*ini, header), key);
    if (line < 0) return fit(defaultValue);
    const QString& text = ini->lines[static_cast<size_t>(line)];
    QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    // One pair of matching quotes is removed; "\"x'" is kept as it is.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    return fit(value);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName) {
    // A line break, or "]" / "=" in a name, would change other entries.
    auto hasBreak = [](const QString& s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); };
    // Empty names are refused as well.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty() || hasBreak(section) || hasBreak(key) ||
        hasBreak(value) || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')))
        return false;

    const QString path = ResolvePath(fileName);
    bool found = false;
    auto ini = readIni(path, found);
    // Fails only when the file exists but cannot be read; a missing file gives an empty list.
    if (!ini) return false;

    const qsizetype header = findSection(*ini, section);
    if (header < 0) {
        // A new section is added at the end of the file.
        ini->lines.push_back(QLatin1Char('[') + section + QLatin1Char(']'));
        ini->lines.push_back(key + QLatin1Char('=') + value);
    } else {
        const qsizetype end = sectionEnd(*ini, header);
        const qsizetype line = findKey(*ini, header, end, key);
        if (line >= 0) {
            QString& text = ini->lines[static_cast<size_t>(line)];
            // The key's existing spelling is kept without surrounding blanks, and everything after
            // "=" is replaced.
            text = text.left(text.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
        } else {
            // After the section's last non-blank line.
            qsizetype at = end;
            while (at > header + 1 && ini->lines[static_cast<size_t>(at - 1)].trimmed().isEmpty()) --at;
            ini->lines.insert(ini->lines.begin() + at, key + QLatin1Char('=') + value);
        }
    }

    const QString eol = ini->crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& l : ini->lines) text += l + eol;
    // QSaveFile writes to a temporary file and replaces the target only on commit; open fails when
    // the folder is missing.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(text.toUtf8());
    return out.commit();
}

int RunAndWait(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess p;
    // The child's output goes to this process's stdout and stderr.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted()) throw rt::Error(rt::err::FileNotFound, "File not found");
    QElapsedTimer timer;
    timer.start();
    // Waits in 50 ms slices and runs DoEvents between them so timers and windows keep working.
    while (!p.waitForFinished(50)) {
        if (p.state() == QProcess::NotRunning) break;
        DoEvents();
        // A negative timeout means no limit; the time is checked only after each slice, so the
        // kill can come up to about 50 ms late.
        if (timeoutMs >= 0 && timer.elapsed() > timeoutMs) {
            p.kill();
            p.waitForFinished();
            throw rt::Error(rt::err::InvalidProcedureCall, "The program did not finish in time");
        }
    }
    // An abnormal end returns -1 instead of an exit code.
    if (p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

void Start(const QString& program, const QStringList& arguments) {
    if (!QProcess::startDetached(program, arguments))
        throw rt::Error(rt::err::FileNotFound, "File not found");
}

void DoEvents() {
    // Without an application object there is no event loop, so nothing runs.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace win
