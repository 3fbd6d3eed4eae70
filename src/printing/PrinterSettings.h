#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The arithmetic and the text forms of the printer settings: offsets in millimetres and twips,
// the offset boxes' number check, the waybill offsets line and the delivery-note paper strings.
// No widgets: the printer dialog and the offset adjustment use these.
namespace PrinterSettings {

// 56.6 twips to the millimetre, as the offsets have always been stored.
constexpr double TwipsPerMm = 56.6;

// Millimetres to twips: the nearest whole number (halves to even). Raises overflow (6) beyond
// a 16-bit signed integer.
int mmToTwips(double mm);
// Twips to the millimetres shown: nearest(twips / 5.66) / 10, as a plain decimal ("2.5", "-2",
// "0.5").
QString twipsToMmText(double twips);

// The offset boxes' check: true for a number, and for any text made only of digits, "-" and
// "." (the empty text included).
bool IsSignedNumber(const QString &text);

// The standard delivery-note papers as stored (fields 1 to 4), portrait; landscape swaps them
// (with the fixed twips the table gives). Name lookup is exact: case and blanks count.
struct PaperSize
{
    QString name;
    int widthMm = 0, heightMm = 0, widthTwips = 0, heightTwips = 0;
};
std::optional<PaperSize> standardPaper(const QString &name, bool portrait);
// The names the paper list offers (A8 is accepted when typed, not offered).
QStringList offeredPapers();

// The paper string of a standard paper: the size fields and the three texts as given.
QString standardPaperString(const PaperSize &size, const QString &left, const QString &top, const QString &copies);

// Perforated paper: the height is rounded to whole half inches (12.7 mm); the twips of both sizes
// are nearest(mm / 25.4 * 1440). Empty when a size is not a number or its twips would not fit a
// 16-bit signed integer. heightText receives the rounded height as it is shown and stored.
std::optional<QString> perforatedPaperString(const QString &width, const QString &height, const QString &left,
                                             const QString &top, const QString &copies, QString *heightText);

} // namespace PrinterSettings
