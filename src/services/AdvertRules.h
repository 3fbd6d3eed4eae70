#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The rules of the start-up request and the advert panel apart from the web view: the vendor's
// marker, the recall list of decoding files and the fallback page's reply.
namespace AdvertRules {

// Paths under g_url: the statistics page (the version follows) and the advert page.
inline const QString StatisticsPath = QStringLiteral("/vqpo/tj/tj.asp?ver=");
inline const QString PagePath = QStringLiteral("/vqpo/ad/ad.htm");
// The vendor's marker in the page's HTML (markup included).
inline const QString Marker = QStringLiteral("Marvane广告");
// Asked for a new base address when the advert page lacks the marker: a page outside the
// vendor's server.
inline const QString FallbackAddress = QStringLiteral("http://fallback.velto.example/vqpo/g_url.txt");

bool hasMarker(const QString &html);
// Pages whose address holds "///" (local files) are not the vendor's: the panel ignores them.
bool isIgnoredAddress(const QString &url);

// The recall list of a page: the items between the first "|--" and the next "--|", line breaks
// and blanks removed, split at "|" (key, version, key, version, ...). None when the page has no
// "|--"; a list without its "--|" raises invalid call (5).
std::optional<QStringList> recallItems(const QString &html);

// Deletes the decoding files the list recalls: for each key whose data/code/<key>.ver exists
// and whose first line equals the listed version exactly, the .ver and then the .dat. A key
// that would leave data/code is refused (logged under `tag`) and the list goes on. Raises as
// the run time would: subscript (9) for a last key without a version whose file exists, 62 for
// an empty version file, 53 for a .dat missing after its .ver went, 75 when a file cannot be
// read or deleted. Returns the keys whose files were deleted.
QStringList applyRecall(const QStringList &items, const QString &tag);

// The new base address in the fallback page's reply: one line (a final line end allowed) that
// begins with "http" and is an http or https address with a host, without control characters
// or blanks. None for any other reply.
std::optional<QString> fallbackAddress(const QString &reply);

} // namespace AdvertRules
