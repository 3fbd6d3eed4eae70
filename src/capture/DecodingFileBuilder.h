#pragma once

#include <QChar>
#include <QString>
#include <array>

// Builds a simple page script (the decoding file of one kind of page) from one example page and
// the text of each order field as it stands in that page: each field is cut out between a short
// piece of the page before it and one after it. Needs no window.
namespace DecodingFileBuilder {

// Fields 0 to 13 of the captured-order record (14, the seller memo, has no sample).
constexpr int Fields = 14;
constexpr int AddressField = 11;
// How many characters of the page a marker takes at most.
constexpr int MarkerLength = 20;

using Samples = std::array<QString, Fields>;

// The character that stands for the samples in the masked page: "|", else "`", else "~", the
// first that the page does not hold; when it holds all three, the first character from the
// private-use area that it does not hold.
QChar separatorFor(const QString &pageText);

struct Result
{
    enum Status {
        Built,
        NoAddress, // the address sample is empty
        NoMarker,  // the markers cannot lead to a field's sample: no script
    };
    Status status = NoAddress;
    QString script;       // the script, one line (Built)
    int failedField = -1; // NoMarker: the field whose markers do not lead to it
};

// The script for a page text (CR LF line ends) and the samples (trimmed of blanks here; a line
// break in a sample stands for the page's line break). A sample that does not occur in the page
// takes no part. Fields are cut in page order; the occurrence of each sample nearest the
// address's first occurrence is the one cut (the later of two equally near).
Result build(const QString &pageText, const Samples &samples);

} // namespace DecodingFileBuilder
