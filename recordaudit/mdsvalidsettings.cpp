/*
 * Keeps the MPAF option, the AB5 flag and the batch-check flag in one thread_local struct, so each
 * thread reads and writes only its own copy through these accessors.
 */
#include "recordaudit/mdsvalidsettings.h"

namespace mdsvalid {
namespace {
struct Settings {
    QString mpafOption;
    bool hasAB5 = false;
    bool batchCheck = false;
};
Settings& settings() {
    thread_local Settings s;
    return s;
}
}  // namespace

QString MPAFoption() { return settings().mpafOption; }
void SetMPAFoption(const QString& option) { settings().mpafOption = option; }
bool HasAB5() { return settings().hasAB5; }
void SetHasAB5(bool value) { settings().hasAB5 = value; }
bool BatchCheck() { return settings().batchCheck; }
void SetBatchCheck(bool value) { settings().batchCheck = value; }

}  // namespace mdsvalid
