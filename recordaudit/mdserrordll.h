#pragma once
// The routine that fills the error set, and the small edits and value
// tests that the header, trailer, record and item edits share.
#include "recordaudit/clserror.h"
#include "recordaudit/clsmdsvar.h"

#include <QAnyStringView>
#include <QDate>
#include <QString>
#include <cstdint>

// Appends one finding. Orders -1 and -2 concern the whole record and carry
// no location; other orders name the item in parentheses.
void AddValidationError(std::int16_t order, const QString& message, const QString& type,
                        MDSErrorSet& errorSet, const QString& location = QString(),
                        const QString& description = QString());

// Date B must stand in the relation op ("<=", "<", ">=", ">") to date A.
void CheckDateOrder(const QString& nameA, const QString& nameB, const QString& dateA,
                    const QString& dateB, MDSErrorSet& errorSet, const QString& op);

// A date text as the date-order edit reads it, for a record check that
// compares each date with several others and reads it only once.
struct DateReading {
    enum class State { Placeholder, Filled, Invalid, Valid };
    State state = State::Placeholder;
    QString slash;  // MM/DD/YYYY
    QDate date;
};
DateReading ReadDateForOrder(const QString& date);
// The same edit as above on dates read before.
void CheckDateOrder(QAnyStringView nameA, QAnyStringView nameB, const DateReading& dateA,
                    const DateReading& dateB, MDSErrorSet& errorSet, QAnyStringView op);
// A warning when date B lies more than days after date A; name B "Now"
// means date B is today.
void CheckDateWindow(const QString& nameA, const QString& nameB, const QString& dateA,
                     const QString& dateB, MDSErrorSet& errorSet, std::int16_t days);
// When one of two items holds the value, the other must hold it too.
void CheckIdenticalItems(MDSVarCollection& items, MDSErrorSet& errorSet,
                         const QString& locationA, const QString& locationB, const QString& value);

bool IsLeftJustified(const QString& value);
bool HasNoLowerCase(const QString& text);
bool IsValidStateCode(const QString& code);
bool HasOnlyAllowedChars(const QString& text, const QString& option);
bool IsAllDashes(const QString& text);
bool IsValidIcd9Code(const QString& code);
// YYYYMMDD to MM/DD/YYYY; any other length gives today's date.
QString ToSlashDate(const QString& date);
