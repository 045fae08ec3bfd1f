#pragma once
// A value as the original runtime's Variant held it: Empty, Null, a
// Boolean, a whole number, a floating number, a text or a date.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>

namespace rt {

struct NullValue {
    bool operator==(const NullValue&) const { return true; }
};
struct EmptyValue {
    bool operator==(const EmptyValue&) const { return true; }
};

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Long, Double, String, Date };

    Variant() : v_(EmptyValue{}) {}
    Variant(NullValue) : v_(NullValue{}) {}
    Variant(bool b) : v_(b) {}
    Variant(int i) : v_(static_cast<int64_t>(i)) {}
    Variant(long i) : v_(static_cast<int64_t>(i)) {}
    Variant(long long i) : v_(static_cast<int64_t>(i)) {}
    Variant(double d) : v_(d) {}
    Variant(const QString& s) : v_(s) {}
    Variant(QString&& s) : v_(std::move(s)) {}
    Variant(const char* s) : v_(QString::fromUtf8(s)) {}
    Variant(const QDateTime& d) : v_(d) {}
    Variant(const QDate& d) : v_(QDateTime(d, QTime(0, 0))) {}

    static Variant Null() { return Variant(NullValue{}); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNumber() const { return type() == Type::Long || type() == Type::Double || type() == Type::Boolean; }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }

    // CStr: Null fails with 94 "Invalid use of Null"; Empty is "".
    QString toString() const;
    // Text with Null read as "" (the common `& ""` idiom).
    QString toText() const;
    // CDbl / CLng (round half to even) / CBool; texts must be numeric (13).
    double toDouble() const;
    int64_t toLong() const;
    bool toBool() const;
    QDateTime toDateTime() const;

    bool operator==(const Variant& o) const { return v_ == o.v_; }
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    std::variant<EmptyValue, NullValue, bool, int64_t, double, QString, QDateTime> v_;
};

}  // namespace rt
