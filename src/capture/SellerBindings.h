#pragma once

#include <QString>
#include <optional>

struct WriteFailure;

// The seller bindings data/idlist.dat: one line per binding, "[1]" page identifier "[2]"
// seller key "[3]". A binding is added after the user confirmed the seller of a page; the first
// line of an identifier wins a lookup.
namespace SellerBindings {

QString path();

// An identifier as it is stored: one over 60 characters keeps what stands up to its first ":"
// and loses the characters after it until 56 remain.
QString shortenId(const QString &id);

// A line over 150 characters with its identifier shortened so that the line has 141 (when
// the identifier is long enough). A line without "[1]" before its "[2]" is returned unchanged
// with ok false.
QString shortenLine(const QString &line, bool *ok = nullptr);

// The seller key bound to an identifier (looked up as it is stored), or nothing. Reading
// shortens lines over 150 characters and then rewrites the file. A line that is no binding
// is passed over.
std::optional<QString> lookup(const QString &pageId);

// Appends a binding (the file is made when missing). False when it could not be written (the
// file stays as it was; `why` says why).
bool append(const QString &pageId, const QString &sellerKey, WriteFailure *why = nullptr);

} // namespace SellerBindings
