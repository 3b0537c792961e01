// The program's error numbers and their descriptions, in one table. Every
// failure of our own (a std::error_code, a short read, a rejected picture) is
// mapped onto these numbers here, so that messages read the same everywhere.
#pragma once

#include <QString>
#include <exception>
#include <system_error>

namespace err {

enum Number : int
{
    InvalidCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    IndexOutOfRange = 9,
    OutOfStack = 28,
    Internal = 51,
    BadFileName = 52,
    FileNotFound = 53,
    DeviceIo = 57,
    DiskFull = 61,
    InputPastEnd = 62,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
    InvalidProperty = 380,
    InvalidPicture = 481,
};

// The Japanese description of a number; unknown numbers get a generic text.
QString description(int number);

// Maps an operating-system error onto the table above.
int numberFor(std::error_code ec);

} // namespace err

// An error that carries its number and description, thrown where a handler's
// region catches and reports it once.
class AppError : public std::exception
{
public:
    explicit AppError(int number) : AppError(number, err::description(number)) {}
    AppError(int number, QString description)
        : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8())
    {
    }

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};
