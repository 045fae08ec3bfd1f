#include "platform/com/com.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QRegularExpression>
#include <QSet>

namespace com {
namespace {

struct Registry {
    QHash<QString, Factory> factories;  // key: lower-cased class name
    QSet<QString> loadedLibraries;      // full paths of plug-ins already registered
    QString pluginFolder;               // empty: the program folder
};

Registry& registry() {
    static Registry r;
    return r;
}

QString key(const QString& progId) { return progId.toLower(); }

[[noreturn]] void cannotCreate(const QString& progId) {
    throw rt::Error(rt::err::CannotCreateObject, "Cannot create object: " + progId);
}

// "library.Class" with both parts plain identifiers; the library part,
// lower-cased, names the plug-in file. Anything else never reaches the
// file system.
bool splitName(const QString& progId, QString& library) {
    static const QRegularExpression name(QStringLiteral("^([A-Za-z0-9_]+)\\.[A-Za-z0-9_]+$"));
    const QRegularExpressionMatch m = name.match(progId);
    if (!m.hasMatch()) return false;
    library = m.captured(1).toLower();
    return true;
}

// Loads lib<library>.so from the plug-in folder once and lets it register.
void loadPlugin(const QString& library) {
    Registry& r = registry();
    const QString path = QDir(PluginFolder()).filePath("lib" + library + ".so");
    if (r.loadedLibraries.contains(path)) return;
    if (!QFileInfo(path).isFile()) return;
    // The library stays loaded for the life of the process: objects it
    // made may outlive any one creation.
    QLibrary lib(path);
    if (!lib.load()) return;
    auto registerFn = reinterpret_cast<RegisterFunction>(lib.resolve("mds_com_register"));
    if (!registerFn) return;
    r.loadedLibraries.insert(path);
    registerFn();
}

}  // namespace

void RegisterClass(const QString& progId, Factory factory) {
    registry().factories.insert(key(progId), std::move(factory));
}

std::shared_ptr<Object> CreateObject(const QString& progId) {
    QString library;
    if (!splitName(progId, library)) cannotCreate(progId);
    Registry& r = registry();
    auto it = r.factories.constFind(key(progId));
    if (it == r.factories.constEnd()) {
        loadPlugin(library);
        it = r.factories.constFind(key(progId));
        if (it == r.factories.constEnd()) cannotCreate(progId);
    }
    const Factory factory = *it;  // a copy: the factory may register more classes
    std::shared_ptr<Object> object;
    try {
        object = factory ? factory() : nullptr;
    } catch (const rt::Error&) {
        throw;
    } catch (const std::exception&) {
        cannotCreate(progId);
    }
    if (!object) cannotCreate(progId);
    return object;
}

void SetPluginFolder(const QString& folder) { registry().pluginFolder = folder; }

QString PluginFolder() {
    const QString& folder = registry().pluginFolder;
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

}  // namespace com
