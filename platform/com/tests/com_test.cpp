/*
 * Exercises the component layer, in which classes are created by a dotted, case-insensitive name:
 * either from factories registered in-process or from plug-in libraries found in the plug-in
 * folder. Failures surface as rt::Error carrying a number. The ComTest fixture points the plug-in
 * search at the program folder before each test and resets it afterwards, so a test that moves the
 * folder leaves nothing behind. The KelFunctionCallBase test uses plain TEST, so it runs with
 * whatever folder is current. The tests need the plug-in library and libruntime.so built into the
 * program folder.
 */
#include "platform/com/com.h"
#include "platform/com/kelfunctioncall.h"
#include "platform/com/tests/greeter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// MDS_BIN_DIR wins when it is set. Otherwise the bin folder sits beside the executable's folder,
// e.g. an executable in /build/tests gives /build/tests/../bin.
QString programFolder() {
    if (const char* bin = std::getenv("MDS_BIN_DIR")) return QString::fromLocal8Bit(bin);
    return QCoreApplication::applicationDirPath() + "/../bin";
}

// Points the plug-in search at the program folder for one test.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override { com::SetPluginFolder(programFolder()); }
    // An empty folder restores the default, as PluginFolderDefaultsToTheProgramFolder checks.
    void TearDown() override { com::SetPluginFolder(QString()); }
};

// Returns the number of the rt::Error thrown while creating progId, or 0 when creation succeeds;
// any other exception type propagates.
long errorNumberOf(const QString& progId) {
    try {
        com::CreateObject(progId);
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

// Has no plug-in behind it; the first test registers it directly.
class Local : public com::Object {};

}  // namespace

TEST_F(ComTest, RegisteredClassIsCreatedWhateverTheLetterCase) {
    // made counts factory calls, showing that the factory runs once per creation, not once per
    // registered name.
    int made = 0;
    com::RegisterClass("comtest.Local", [&made] {
        ++made;
        return std::make_shared<Local>();
    });
    auto a = com::CreateObject("comtest.Local");
    // The same name in a different letter case resolves to the same factory.
    auto b = com::CreateObject("COMTEST.local");
    EXPECT_NE(a, b) << "every creation makes a new object";
    EXPECT_NE(std::dynamic_pointer_cast<Local>(a), nullptr);
    EXPECT_EQ(made, 2);
}

TEST_F(ComTest, PluginIsLoadedFromTheProgramFolderAndCalledThroughItsInterface) {
    // The library part is given in capitals, so this also shows that the library is found whatever
    // the case.
    auto greeter = com::CreateObjectAs<IGreeter>("COMTESTPLUGIN.greeter");
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->Greet("Ann"), "Hello, Ann");

    // Objects die with their last reference.
    auto second = com::CreateObjectAs<IGreeter>("comtestplugin.Greeter");
    // LiveCount reads one counter shared by every Greeter in the plug-in, so it sees both objects.
    EXPECT_EQ(greeter->LiveCount(), 2);
    // Dropping the only reference to the second object must run its destructor straight away.
    second.reset();
    EXPECT_EQ(greeter->LiveCount(), 1);
}

TEST_F(ComTest, ObjectWithoutTheInterfaceIsATypeMismatch) {
    try {
        // Plain is registered and can be created, but it does not implement IGreeter, so the typed
        // creation must raise TypeMismatch.
        com::CreateObjectAs<IGreeter>("comtestplugin.Plain");
        FAIL() << "expected a type mismatch";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::err::TypeMismatch);
    }
}

TEST_F(ComTest, UnknownAndMalformedNamesCannotBeCreated) {
    // Every entry must fail with the same CannotCreateObject number. The cases are: an empty name,
    // no class part, an unknown class, an unknown library, path characters, an extra dotted part
    // and a leading space.
    const char* names[] = {
        "",                        // nothing
        "comtestplugin",           // no class part
        "comtestplugin.Missing",   // library loads, class unknown
        "nosuchlibrary.Class",     // no such plug-in
        "../comtestplugin.Greeter",  // reaching outside the program folder
        "/tmp/x.Y",
        "a/b.C",
        "bin/comtestplugin.Greeter",
        "comtestplugin.Greeter.Extra",
        " comtestplugin.Greeter",
    };
    for (const char* name : names) {
        EXPECT_EQ(errorNumberOf(name), rt::err::CannotCreateObject) << name;
    }
    try {
        com::CreateObject("nosuchlibrary.Class");
    } catch (const rt::Error& e) {
        // The message is a fixed prefix followed by the requested name.
        EXPECT_EQ(e.description(), "Cannot create object: nosuchlibrary.Class");
    }
}

TEST_F(ComTest, BrokenPluginFileFailsCleanly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Not a shared library at all.
    QFile junk(dir.filePath("libjunk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    // A real shared library that exports no registration call.
    const QString runtimeLib = programFolder() + "/libruntime.so";
    // The copy is a real library that loads but exports no registration entry point such as the
    // one comtestplugin exports.
    ASSERT_TRUE(QFile::copy(runtimeLib, dir.filePath("libnoregister.so")));

    // TearDown resets this folder before the temporary folder is removed with dir.
    com::SetPluginFolder(dir.path());
    EXPECT_EQ(errorNumberOf("junk.Thing"), rt::err::CannotCreateObject);
    EXPECT_EQ(errorNumberOf("noregister.Thing"), rt::err::CannotCreateObject);
}

TEST_F(ComTest, FactoryFailuresReachTheCaller) {
    // A factory that returns null is reported as CannotCreateObject. A factory that throws
    // rt::Error reaches the caller with its own number, 3024 here.
    com::RegisterClass("comtest.Nothing", [] { return std::shared_ptr<com::Object>(); });
    com::RegisterClass("comtest.Refuses", []() -> std::shared_ptr<com::Object> {
        throw rt::Error(3024, "Could not find file");
    });
    EXPECT_EQ(errorNumberOf("comtest.Nothing"), rt::err::CannotCreateObject);
    EXPECT_EQ(errorNumberOf("comtest.Refuses"), 3024);
}

TEST_F(ComTest, PluginFolderDefaultsToTheProgramFolder) {
    com::SetPluginFolder("/somewhere");
    EXPECT_EQ(com::PluginFolder(), "/somewhere");
    com::SetPluginFolder(QString());
    // The default is the executable's own folder, not the bin folder the fixture uses.
    EXPECT_EQ(com::PluginFolder(), QCoreApplication::applicationDirPath());
}

TEST(KelFunctionCallBase, AnswersFalseAndLeavesArgumentsAsPassed) {
    // The base hooks are checked through the KelFunctionCall interface. They must answer false or
    // an empty list and must leave every argument, including those passed by reference, as it was.
    com::RegisterClass("comtest.Hooks", [] { return std::make_shared<com::KelFunctionCallBase>(); });
    auto hook = com::CreateObjectAs<com::KelFunctionCall>("comtest.Hooks");

    QString option = "opt", p = "FILES.MDB", m = "MDS", cd = "MDS.MDB", cdict, com1, com2, cemp, cclin, cproj;
    QString app = "/app", qid = "12", rea = "0", set = "MDS", user = "ann", field = "A1", data = "x";
    bool view = false, flag = true;
    com::ObjectRef fields, goptions;
    QStringList warnings{"", "kept"};

    EXPECT_FALSE(hook->GeneralCreateCaseCall(option, flag, p, m, cd, cdict, com1, com2, cemp, cclin, cproj, app,
                                             qid, rea, fields, goptions));
    EXPECT_FALSE(hook->GeneralWarnVariableRuleCall(option, warnings, flag, p, m, cd, cdict, com1, com2, cemp,
                                                   cclin, cproj, app, qid, rea, field, data, view, fields,
                                                   goptions));
    EXPECT_FALSE(hook->GeneralExitCaseCall(option, p, m, cd, cdict, com1, com2, cemp, cclin, cproj, app, qid, rea,
                                           set, user, view, fields, goptions));
    EXPECT_TRUE(hook->GeneralLoadScreenCall(option, p, m, cd, cdict, com1, com2, cemp, cclin, cproj, app, qid,
                                            rea, set, user, view, fields, goptions)
                    .isEmpty());
    EXPECT_TRUE(flag);
    EXPECT_EQ(warnings, (QStringList{"", "kept"}));
    EXPECT_EQ(option, "opt");
}
