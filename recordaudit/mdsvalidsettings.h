#pragma once
// Library settings kept per thread and shared by every validation object on
// that thread: the MPAF option and AB5 flag that the MPAF members store, and
// the batch-check flag that is set while a check runs without a user.
#include <QString>

namespace mdsvalid {

QString MPAFoption();            // "", "M", "S" or "F"
void SetMPAFoption(const QString& option);
bool HasAB5();
void SetHasAB5(bool value);
bool BatchCheck();
void SetBatchCheck(bool value);

// Sets the batch-check flag for a scope and restores the previous value.
class BatchCheckScope {
public:
    BatchCheckScope() : previous_(BatchCheck()) { SetBatchCheck(true); }
    ~BatchCheckScope() { SetBatchCheck(previous_); }
    BatchCheckScope(const BatchCheckScope&) = delete;
    BatchCheckScope& operator=(const BatchCheckScope&) = delete;

private:
    bool previous_;
};

}  // namespace mdsvalid
