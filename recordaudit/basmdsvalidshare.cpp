/*
 * Small helpers for date checks, path endings, file tests and messages, each independent of the
 * others.
 */
#include "recordaudit/basmdsvalidshare.h"

#include "platform/runtime/dates.h"
#include "platform/runtime/strings.h"
#include "platform/ui/ui.h"
#include "recordaudit/mdsvalidsettings.h"
#include "shared/shareable.h"

bool IsValidMDSDate(const QString& date) {
    try {
        if (!rt::IsDate(rt::Variant(date))) return false;
        if (date.size() == 10) {
            // In MM/DD/YYYY the year starts at character 7, so a text ending in /0099 reads as
            // year 99 and is refused.
            const double year = rt::Val(rt::Mid(date, 7, 4));
            if (year >= 0 && year <= 99) return false;
        }
        return true;
    } catch (...) {
        // Any failure while reading counts as not a date.
        return false;
    }
}

QString AppendBackslash(const QString& path) {
    if (path.isEmpty()) return path;
    // Either separator already counts as a closing one; otherwise a '/' is added.
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) return path;
    return path + QLatin1Char('/');
}

bool FileExists(const QString& pathAndFile) { return mds::FileExists(pathAndFile); }

namespace mdsvalid {

QDate ReadDate(const QString& text) {
    // Calendar dates only: reading through a local date-time would cost a
    // time-zone lookup per date.
    const auto d = rt::ParseDateTimeDate(text.trimmed());
    // Unreadable text gives a null QDate, which isValid() reports as false.
    return d ? *d : QDate();
}

void ShowLibraryMessage(const QString& text, bool critical) {
    if (BatchCheck()) return;
    try {
        ui::MsgBox(text, ui::vbOKOnly | (critical ? ui::vbCritical : 0));
    } catch (...) {
    }
}

}  // namespace mdsvalid
