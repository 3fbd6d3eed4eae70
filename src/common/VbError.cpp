/*
 * Builds VbError values: the constructor stores the number, the description and its UTF-8 bytes
 * for what(), and each factory pairs one VbErr number with its fixed text, the file ones appending
 * the path or name.
 */
#include "common/VbError.h"

// m_what is built from m_description after the move, which works because m_description is declared
// before m_what.
VbError::VbError(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8())
{
}

VbError VbError::invalidCall() { return {VbErr::InvalidCall, QStringLiteral("Invalid procedure call or argument")}; }
VbError VbError::overflow() { return {VbErr::Overflow, QStringLiteral("Overflow")}; }
VbError VbError::subscript() { return {VbErr::Subscript, QStringLiteral("Subscript out of range")}; }
VbError VbError::typeMismatch() { return {VbErr::TypeMismatch, QStringLiteral("Type mismatch")}; }
VbError VbError::fileNotFound(const QString &path)
{
    return {VbErr::FileNotFound, QStringLiteral("File not found: %1").arg(path)};
}
VbError VbError::badFileName(const QString &name)
{
    return {VbErr::BadFileName, QStringLiteral("Bad file name or number: %1").arg(name)};
}
VbError VbError::pathAccess(const QString &path)
{
    return {VbErr::PathAccess, QStringLiteral("Path/File access error: %1").arg(path)};
}
