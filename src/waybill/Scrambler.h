#pragma once

#include <QString>
#include <array>

// The program's own keyless text coding for stored texts: template item files, waybill data
// records, printer offsets-file names and notice texts. Any text becomes one line of lower-case
// letters and back.
//
// A text is first written as its code text: each UTF-16 unit's code page 936 code as a signed
// 16-bit decimal number followed by "/". Every character of the code text is then moved by
// Base plus the shift that the code text's length (mod 10) selects.
//
// These values are part of every stored template, data file and offsets-file name: they must
// never change.
namespace Scrambler {

inline constexpr int Base = 58;
inline constexpr std::array<int, 10> Shifts{3, -5, 6, 0, -2, 7, -6, 4, -1, 2};

// Longest code text (and scrambled text) the coding handles.
inline constexpr qsizetype MaxLength = 32767;

// The shift for a code text (or scrambled text) of this length.
constexpr int shiftFor(qsizetype length)
{
    return Shifts[static_cast<std::size_t>(length % 10)];
}

// Every code-text character ("-", "/", "0"-"9") lands on a lower-case letter under every shift.
constexpr bool lettersOnly()
{
    for (int s : Shifts) {
        if ('-' + Base + s < 'a' || '9' + Base + s > 'z')
            return false;
    }
    return true;
}
static_assert(lettersOnly(), "scrambler base and shifts must map onto a..z");

// The code page 936 code of one UTF-16 unit, as a signed 16-bit value; "?" (63) for a unit the
// code page lacks.
int charCode(QChar unit);

} // namespace Scrambler

// The scrambled form of a text; "" when it cannot be encoded (code text over 32767 characters).
QString Str_Encode(const QString &text);

// The plain text of a scrambled text; "" when it cannot be decoded. Never a partial result.
QString Str_Decode(const QString &text);
