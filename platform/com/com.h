#pragma once
// Components created by class name ("library.Class"), as the original
// in-process servers were. Each library registers its creatable classes
// by an explicit call; a plug-in library (lib<library>.so in the plug-in
// folder) is loaded on first use of one of its names and asked to
// register through its exported `extern "C" void mds_com_register()`.
//
// Class names compare without regard to case. A name never becomes a
// path: only "<identifier>.<identifier>" names are looked up, and an
// unknown or unloadable name fails with 429 "Cannot create object: <name>".
#include "platform/runtime/error.h"

#include <QString>
#include <functional>
#include <memory>

namespace com {

// Base of every object created by name. Objects are shared and die with
// their last reference (the original's last Release).
class Object {
public:
    virtual ~Object() = default;
};

using ObjectRef = std::shared_ptr<Object>;
using Factory = std::function<std::shared_ptr<Object>()>;
using RegisterFunction = void (*)();

// Registers (or replaces) the factory of a class name.
void RegisterClass(const QString& progId, Factory factory);

// Creates an object by class name; fails with 429 when the name is not a
// plain "library.Class", is unknown, or its factory gives nothing.
std::shared_ptr<Object> CreateObject(const QString& progId);

// Creates an object and asks it for interface I; fails with 13 "Type
// mismatch" when the object does not implement I.
template <class I>
std::shared_ptr<I> CreateObjectAs(const QString& progId) {
    std::shared_ptr<I> typed = std::dynamic_pointer_cast<I>(CreateObject(progId));
    if (!typed) throw rt::Error(rt::err::TypeMismatch, "Type mismatch");
    return typed;
}

// Folder searched for plug-in libraries. Defaults to the program folder;
// an empty text restores the default.
void SetPluginFolder(const QString& folder);
QString PluginFolder();

}  // namespace com

// Exported by every plug-in library: registers its classes.
extern "C" void mds_com_register();
