#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The delivery-note paper string: eight fields joined by "|" (paper name or "00" for perforated
// paper of a typed size, width and height in mm, width and height in twips, content shift left
// and up in mm, copies of each page). Extra fields are ignored.
struct NotePaper
{
    static inline const QString DefaultString = QStringLiteral("A4|210|297|11904|16840|0|0|1");
    // Twips the layout and the print geometry can hold (16-bit positions).
    static constexpr int MaxTwips = 32767;

    QString name;
    double widthMm = 0;
    double heightMm = 0;
    int widthTwips = 0;
    int heightTwips = 0;
    double shiftLeftMm = 0; // an empty field reads 0
    double shiftUpMm = 0;
    int copies = 1;

    // The one reader of the string, used by the start-up, FHPAPER and the print run's check.
    // Nothing when the string has fewer than eight fields, a size that is not a positive number
    // (twips: a whole number up to MaxTwips), a shift that is not a number, or copies that are
    // not a whole number from 1 to 8. `why` (when given) receives what is wrong, in English for
    // the log.
    static std::optional<NotePaper> parse(const QString &text, QString *why = nullptr);
    static NotePaper defaultPaper();

    // The content shift in twips as the print applies it: 56.6 twips to the millimetre, halves
    // to even.
    int shiftLeftTwips() const;
    int shiftUpTwips() const;
};

// Building the string, as the printer dialog's save does.
namespace NotePaperString {

// The named papers, portrait (any other orientation swaps width and height).
QStringList names(); // A4, A5, A6, A7, A8, B5, B6, B7, B8
// A named paper with the shifts and copies as typed; a shift box that is empty or above 100 is
// stored as "0". Nothing for a name outside the table.
std::optional<QString> named(const QString &name, bool portrait, const QString &left, const QString &up,
                             const QString &copies);
// Perforated paper of a typed size: the width brought to the nearest multiple of 12.7 mm
// (written back into `widthMm`), the twips from the millimetres; the shift boxes as they stand.
// Nothing when a size is not a number.
std::optional<QString> perforated(QString &widthMm, const QString &heightMm, const QString &left, const QString &up,
                                  const QString &copies);

} // namespace NotePaperString
