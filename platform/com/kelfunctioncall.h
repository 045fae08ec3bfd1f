/*
 * Declares the abstract hook interface that the data-entry engine calls on a host object, plus a
 * do-nothing base that hosts derive from. KelFunctionCall inherits com::Object virtually. An
 * object returned by a factory registered with com::RegisterClass can therefore be reached through
 * com::CreateObjectAs<KelFunctionCall>, which throws Type mismatch when the object lacks this
 * interface. Each of its eighteen pure virtual members takes every argument by non-const
 * reference, so a caller must pass named variables, never temporaries or literals.
 * KelFunctionCallBase overrides all eighteen with empty bodies, so a host subclass overrides only
 * the events it handles and inherits the defaults for the rest.
 */
#pragma once
// The host-hook interface of the data-entry engine. The engine (and its
// companion libraries) create the host's hook object by class name and
// call one member per hook event. Members and arguments keep their order;
// every argument is passed by reference, so a hook may change it and the
// caller reads it back.
//
// Late-bound objects: `goptions` (the module's options object) and
// `fields_collection` (the engine's variable objects) travel as
// com::ObjectRef; `mainform` is the data-entry window and `messagelabel`
// the engine's status label (set its text, then repaint it).
// The nine texts projectpath_filename ... connect_project always come
// together in that order.
#include "platform/com/com.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>

// Only pointers to QWidget and QLabel cross this interface, so forward declarations are enough and
// files including this header need not pull in the widget headers. A hook that dereferences
// mainform or messagelabel must include those headers itself.
class QWidget;
// Passing QLabel*& rather than QLabel* lets a hook replace the pointer the caller holds, not only
// change the label it points to. The same holds for QWidget*& mainform.
class QLabel;

namespace com {

// Inheriting Object virtually keeps a single Object subobject when a concrete host class also
// derives from other interfaces that inherit Object virtually, so dynamic_pointer_cast from the
// ObjectRef that CreateObject returns stays unambiguous. Every member is pure, so a class can be
// instantiated only after it overrides all eighteen, directly or through KelFunctionCallBase.
class KelFunctionCall : public virtual Object {
public:
    // 1
    virtual void GeneralButtonBar3Call(QString& function_option, bool& exit_mainform, QWidget*& mainform,
                                       QString& projectpath_filename, QString& module_name,
                                       QString& connect_data, QString& connect_dict, QString& connect_oldmeds,
                                       QString& connect_newmeds, QString& connect_employee,
                                       QString& connect_clindata, QString& connect_project, QString& apppath,
                                       QString& currentcase, QString& reabstraction, QString& screensetname,
                                       QString& userid, bool& ViewOnly, ObjectRef& fields_collection,
                                       ObjectRef& goptions) = 0;
    // 2
    virtual void GeneralPostProcessorCaseCall(QString& function_option, QStringList& array_warnings,
                                              bool& no_errors_in_module, QString& projectpath_filename,
                                              QString& module_name, QString& connect_data, QString& connect_dict,
                                              QString& connect_oldmeds, QString& connect_newmeds,
                                              QString& connect_employee, QString& connect_clindata,
                                              QString& connect_project, QString& apppath, QString& currentcase,
                                              QString& reabstraction, QString& screensetname, QString& userid,
                                              bool& ViewOnly, ObjectRef& fields_collection, ObjectRef& goptions,
                                              QLabel*& messagelabel, bool& CheckForDupe,
                                              bool& CalledFromDataEntry, QString& CaseStatus) = 0;
    // 3
    virtual void GeneralPostProcessorScreenCall(QString& function_option, QStringList& array_warnings,
                                                QString& projectpath_filename, QString& module_name,
                                                QString& connect_data, QString& connect_dict,
                                                QString& connect_oldmeds, QString& connect_newmeds,
                                                QString& connect_employee, QString& connect_clindata,
                                                QString& connect_project, QString& apppath, QString& currentcase,
                                                QString& reabstraction, QString& screenname, bool& ViewOnly,
                                                ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 4
    virtual void GeneralMenuCall(QString& function_option, bool& exit_mainform, QWidget*& mainform,
                                 QString& projectpath_filename, QString& module_name, QString& connect_data,
                                 QString& connect_dict, QString& connect_oldmeds, QString& connect_newmeds,
                                 QString& connect_employee, QString& connect_clindata, QString& connect_project,
                                 QString& apppath, QString& currentcase, QString& reabstraction,
                                 QString& screensetname, QString& userid, bool& ViewOnly,
                                 ObjectRef& fields_collection, ObjectRef& goptions,
                                 bool& gl_view_only_except_casestatus) = 0;
    // 5
    virtual void GeneralOpenModuleCall(QString& function_option, QString& projectpath_filename,
                                       QString& module_name, QString& connect_data, QString& connect_dict,
                                       QString& connect_oldmeds, QString& connect_newmeds,
                                       QString& connect_employee, QString& connect_clindata,
                                       QString& connect_project, QString& apppath, QString& currentcase,
                                       QString& reabstraction, QString& screensetname, QString& userid,
                                       bool& ViewOnly, ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 6
    virtual bool GeneralCreateCaseCall(QString& function_option, bool& perform_calling_object_case_create,
                                       QString& projectpath_filename, QString& module_name,
                                       QString& connect_data, QString& connect_dict, QString& connect_oldmeds,
                                       QString& connect_newmeds, QString& connect_employee,
                                       QString& connect_clindata, QString& connect_project, QString& apppath,
                                       QString& currentcase, QString& reabstraction,
                                       ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 7
    virtual void GeneralSaveCaseStartCall(QString& function_option, bool& return_do_not_do_next_step,
                                          QString& projectpath_filename, QString& module_name,
                                          QString& connect_data, QString& connect_dict, QString& connect_oldmeds,
                                          QString& connect_newmeds, QString& connect_employee,
                                          QString& connect_clindata, QString& connect_project, QString& apppath,
                                          QString& currentcase, QString& reabstraction, QString& screensetname,
                                          QString& userid, bool& ViewOnly, ObjectRef& fields_collection,
                                          ObjectRef& goptions) = 0;
    // 8
    virtual void GeneralLoadCaseCall(QString& function_option, bool& do_not_do_next_step,
                                     QString& projectpath_filename, QString& module_name, QString& connect_data,
                                     QString& connect_dict, QString& connect_oldmeds, QString& connect_newmeds,
                                     QString& connect_employee, QString& connect_clindata,
                                     QString& connect_project, QString& apppath, QString& currentcase,
                                     QString& reabstraction, QString& screensetname, QString& userid,
                                     bool& ViewOnly, ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 9
    virtual void GeneralLoadWindowCall(QString& function_option, QString& projectpath_filename,
                                       QString& module_name, QString& connect_data, QString& connect_dict,
                                       QString& connect_oldmeds, QString& connect_newmeds,
                                       QString& connect_employee, QString& connect_clindata,
                                       QString& connect_project, QString& apppath, QString& currentcase,
                                       QString& reabstraction, QString& screensetname, QString& userid,
                                       bool& ViewOnly, ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 10
    virtual rt::Variant GeneralLoadScreenCall(QString& function_option, QString& projectpath_filename,
                                              QString& module_name, QString& connect_data,
                                              QString& connect_dict, QString& connect_oldmeds,
                                              QString& connect_newmeds, QString& connect_employee,
                                              QString& connect_clindata, QString& connect_project,
                                              QString& apppath, QString& currentcase, QString& reabstraction,
                                              QString& screenname, QString& userid, bool& ViewOnly,
                                              ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 11
    virtual void GeneralAboutBoxCall(QString& function_option, QString& projectpath_filename,
                                     QString& module_name, QString& connect_data, QString& connect_dict,
                                     QString& connect_oldmeds, QString& connect_newmeds,
                                     QString& connect_employee, QString& connect_clindata,
                                     QString& connect_project, QString& apppath, QString& currentcase,
                                     QString& reabstraction, QString& screensetname, QString& userid,
                                     bool& ViewOnly, ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 12
    virtual void GeneralSaveVariableCall(QString& function_option, QString& projectpath_filename,
                                         QString& module_name, QString& connect_data, QString& connect_dict,
                                         QString& connect_oldmeds, QString& connect_newmeds,
                                         QString& connect_employee, QString& connect_clindata,
                                         QString& connect_project, QString& variable_to_save,
                                         QString& data_to_save, QString& table_to_save_to,
                                         QString& currentcase, QString& reabstraction,
                                         ObjectRef& fields_collection) = 0;
    // 13
    virtual bool GeneralWarnVariableRuleCall(QString& function_option, QStringList& array_warnings,
                                             bool& do_not_do_std_warn, QString& projectpath_filename,
                                             QString& module_name, QString& connect_data, QString& connect_dict,
                                             QString& connect_oldmeds, QString& connect_newmeds,
                                             QString& connect_employee, QString& connect_clindata,
                                             QString& connect_project, QString& apppath, QString& currentcase,
                                             QString& reabstraction, QString& fieldname,
                                             QString& data_of_fieldname, bool& ViewOnly,
                                             ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 14
    virtual bool GeneralExitCaseCall(QString& function_option, QString& projectpath_filename,
                                     QString& module_name, QString& connect_data, QString& connect_dict,
                                     QString& connect_oldmeds, QString& connect_newmeds,
                                     QString& connect_employee, QString& connect_clindata,
                                     QString& connect_project, QString& apppath, QString& currentcase,
                                     QString& reabstraction, QString& screensetname, QString& userid,
                                     bool& ViewOnly, ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 15
    virtual void GeneralSaveCaseExitCall(QString& function_option, bool& return_do_not_do_next_step,
                                         QString& projectpath_filename, QString& module_name,
                                         QString& connect_data, QString& connect_dict, QString& connect_oldmeds,
                                         QString& connect_newmeds, QString& connect_employee,
                                         QString& connect_clindata, QString& connect_project,
                                         QString& currentcase, QString& reabstraction, bool& ViewOnly,
                                         ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 16
    virtual void GeneralGlobalObjectCreateCall(QString& function_option, QString& projectpath_filename,
                                               QString& module_name, QString& connect_data,
                                               QString& connect_dict, QString& connect_oldmeds,
                                               QString& connect_newmeds, QString& connect_employee,
                                               QString& connect_clindata, QString& connect_project,
                                               QString& apppath, ObjectRef& fields_collection,
                                               QString& dictionary_xml) = 0;
    // 17
    virtual bool GeneralBeforeMultipleEntryCall(QString& function_option, QString& projectpath_filename,
                                                QString& module_name, QString& connect_data,
                                                QString& connect_dict, QString& connect_oldmeds,
                                                QString& connect_newmeds, QString& connect_employee,
                                                QString& connect_clindata, QString& connect_project,
                                                QString& apppath, QString& currentcase, QString& reabstraction,
                                                QString& screensetname, QString& userid, bool& ViewOnly,
                                                ObjectRef& fields_collection, ObjectRef& goptions) = 0;
    // 18
    virtual bool GeneralAfterMultipleEntryCall(QString& function_option, QString& projectpath_filename,
                                               QString& module_name, QString& connect_data,
                                               QString& connect_dict, QString& connect_oldmeds,
                                               QString& connect_newmeds, QString& connect_employee,
                                               QString& connect_clindata, QString& connect_project,
                                               QString& apppath, QString& currentcase, QString& reabstraction,
                                               QString& screensetname, QString& userid, bool& ViewOnly,
                                               ObjectRef& fields_collection, ObjectRef& goptions) = 0;
};

// A hook that does nothing: every member leaves its arguments as passed
// and answers False or an empty Variant. Hosts override what they serve.
class KelFunctionCallBase : public KelFunctionCall {
public:
    // Arguments are unnamed because nothing reads them, and with no assignments the caller reads
    // back exactly what it passed, including exit_mainform and mainform. A host override must
    // repeat this exact parameter type list in order. One type out of place makes override fail to
    // compile instead of silently adding an overload that the engine never calls.
    void GeneralButtonBar3Call(QString&, bool&, QWidget*&, QString&, QString&, QString&, QString&, QString&,
                               QString&, QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                               QString&, bool&, ObjectRef&, ObjectRef&) override {}
    // The longest list, with twenty-four parameters; the label pointer and the CheckForDupe,
    // CalledFromDataEntry and CaseStatus arguments follow the two objects. The default adds
    // nothing to array_warnings, and no_errors_in_module keeps whatever value the caller put in
    // before the call, so a host that reports errors must assign it explicitly.
    void GeneralPostProcessorCaseCall(QString&, QStringList&, bool&, QString&, QString&, QString&, QString&,
                                      QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                      QString&, QString&, QString&, bool&, ObjectRef&, ObjectRef&, QLabel*&,
                                      bool&, bool&, QString&) override {}
    // Unlike the case-level post-processor, this one takes screenname where the others take
    // screensetname, and it has no userid, result flag or label. The empty body likewise leaves
    // array_warnings exactly as the caller filled it.
    void GeneralPostProcessorScreenCall(QString&, QStringList&, QString&, QString&, QString&, QString&,
                                        QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                        QString&, QString&, bool&, ObjectRef&, ObjectRef&) override {}
    // Same leading arguments as GeneralButtonBar3Call, with one extra bool,
    // gl_view_only_except_casestatus, at the end. The empty default leaves that flag and ViewOnly
    // as the caller set them.
    void GeneralMenuCall(QString&, bool&, QWidget*&, QString&, QString&, QString&, QString&, QString&, QString&,
                         QString&, QString&, QString&, QString&, QString&, QString&, QString&, QString&, bool&,
                         ObjectRef&, ObjectRef&, bool&) override {}
    // No flags or window pointer here. The list runs function_option, the nine texts, apppath,
    // currentcase, reabstraction, screensetname, userid, ViewOnly and the two objects.
    // GeneralLoadWindowCall, GeneralAboutBoxCall, GeneralExitCaseCall and the two multiple-entry
    // members share this same type list.
    void GeneralOpenModuleCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                               QString&, QString&, QString&, QString&, QString&, QString&, QString&, bool&,
                               ObjectRef&, ObjectRef&) override {}
    // Sixteen parameters: perform_calling_object_case_create comes second, and the list stops
    // after reabstraction with the two objects, so there is no screensetname, userid or ViewOnly.
    // The default leaves perform_calling_object_case_create as passed.
    bool GeneralCreateCaseCall(QString&, bool&, QString&, QString&, QString&, QString&, QString&, QString&,
                               QString&, QString&, QString&, QString&, QString&, QString&, ObjectRef&,
                               ObjectRef&) override {
        // The default answer is false. Any other result can come only from a host override.
        return false;
    }
    // return_do_not_do_next_step is only read back by the caller, and the empty default leaves it
    // at whatever value the caller set before the call.
    void GeneralSaveCaseStartCall(QString&, bool&, QString&, QString&, QString&, QString&, QString&, QString&,
                                  QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                  QString&, bool&, ObjectRef&, ObjectRef&) override {}
    // The flag here is named do_not_do_next_step, without the return_ prefix the save members use.
    // As elsewhere, the empty default leaves it unchanged.
    void GeneralLoadCaseCall(QString&, bool&, QString&, QString&, QString&, QString&, QString&, QString&,
                             QString&, QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                             bool&, ObjectRef&, ObjectRef&) override {}
    // Same shape as GeneralOpenModuleCall; nothing in the default touches the arguments.
    void GeneralLoadWindowCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                               QString&, QString&, QString&, QString&, QString&, QString&, QString&, bool&,
                               ObjectRef&, ObjectRef&) override {}
    // The only member that answers an rt::Variant. Its type list matches GeneralLoadWindowCall,
    // but the fourteenth argument is screenname, not screensetname.
    rt::Variant GeneralLoadScreenCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                      QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                      QString&, bool&, ObjectRef&, ObjectRef&) override {
        // Empty braces give a default-constructed Variant, the value the caller receives from any
        // host that does not override this member.
        return {};
    }
    // Same shape as GeneralOpenModuleCall; the default leaves every argument untouched.
    void GeneralAboutBoxCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                             QString&, QString&, QString&, QString&, QString&, QString&, QString&, bool&,
                             ObjectRef&, ObjectRef&) override {}
    // Has no apppath and no goptions. The three targets variable_to_save, data_to_save and
    // table_to_save_to sit between connect_project and currentcase, so an override has sixteen
    // parameters in that order.
    void GeneralSaveVariableCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                 QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                 QString&, ObjectRef&) override {}
    // Two texts, fieldname and data_of_fieldname, come after reabstraction. The default adds no
    // entries to array_warnings and leaves do_not_do_std_warn as the caller set it.
    bool GeneralWarnVariableRuleCall(QString&, QStringList&, bool&, QString&, QString&, QString&, QString&,
                                     QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                     QString&, QString&, QString&, bool&, ObjectRef&, ObjectRef&) override {
        // The default result is false, whatever fieldname and data_of_fieldname hold.
        return false;
    }
    // Same type list as GeneralOpenModuleCall, but this member answers a bool.
    bool GeneralExitCaseCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                             QString&, QString&, QString&, QString&, QString&, QString&, QString&, bool&,
                             ObjectRef&, ObjectRef&) override {
        // False by default. A host that answers otherwise must override this member.
        return false;
    }
    // Sixteen parameters. There is no apppath, screensetname or userid; after the nine texts come
    // currentcase, reabstraction, ViewOnly and the two objects. return_do_not_do_next_step is left
    // as passed.
    void GeneralSaveCaseExitCall(QString&, bool&, QString&, QString&, QString&, QString&, QString&, QString&,
                                 QString&, QString&, QString&, QString&, QString&, bool&, ObjectRef&,
                                 ObjectRef&) override {}
    // Thirteen parameters: function_option, the nine texts, apppath, fields_collection and then
    // dictionary_xml. There is no currentcase, ViewOnly or goptions, so this type list matches no
    // other member.
    void GeneralGlobalObjectCreateCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                       QString&, QString&, QString&, QString&, ObjectRef&, QString&) override {}
    // Same type list as GeneralOpenModuleCall, answering a bool.
    bool GeneralBeforeMultipleEntryCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                        QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                        QString&, bool&, ObjectRef&, ObjectRef&) override {
        // False by default; the arguments are left as passed.
        return false;
    }
    // Identical in types to GeneralBeforeMultipleEntryCall, so an override of one cannot be
    // mistaken for the other only by its name.
    bool GeneralAfterMultipleEntryCall(QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                       QString&, QString&, QString&, QString&, QString&, QString&, QString&,
                                       QString&, bool&, ObjectRef&, ObjectRef&) override {
        // False by default, like every bool member of this base.
        return false;
    }
};

}  // namespace com
