#pragma once

#include <QString>
#include <exception>

// A failure as the run time reports it: a number and a description.
// Every procedure's trap catches this (and std::exception) and logs it.
class VbError : public std::exception
{
public:
    VbError(int number, QString description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // Whether the database raised it (DbError::fromSql): the trap tells the user when the
    // database could not save for a full disk, as no log line can reach him then.
    bool fromDatabase() const { return m_fromDatabase; }
    VbError &markFromDatabase()
    {
        m_fromDatabase = true;
        return *this;
    }

    // The run-time errors the kit raises, with the texts VB gives them.
    static VbError invalidCall();   // 5
    static VbError overflow();      // 6
    static VbError subscript();     // 9
    static VbError typeMismatch();  // 13
    static VbError fileNotFound(const QString &path);  // 53
    static VbError badFileName(const QString &name);   // 52
    static VbError pathAccess(const QString &path);    // 75

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
    bool m_fromDatabase = false;
};

namespace VbErr {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int Subscript = 9;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int DiskFull = 61;
constexpr int PathAccess = 75;
}  // namespace VbErr
