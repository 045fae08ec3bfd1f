#pragma once
// The error every layer throws: a number and a description, as the
// original runtime's error object carried them.
#include <QString>
#include <exception>
#include <string>

namespace rt {

class Error : public std::exception {
public:
    Error(long number, QString description, QString source = {})
        : number_(number), description_(std::move(description)), source_(std::move(source)),
          what_(description_.toStdString()) {}

    long number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const QString& source() const noexcept { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    long number_;
    QString description_;
    QString source_;
    std::string what_;
};

// Error numbers of the runtime itself.
namespace err {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long FileNotFound = 53;
constexpr long PathNotFound = 76;
constexpr long ObjectNotSet = 91;
constexpr long InvalidUseOfNull = 94;
constexpr long CannotCreateObject = 429;
constexpr long KeyAlreadyAssociated = 457;
}  // namespace err

}  // namespace rt
