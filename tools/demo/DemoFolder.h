#pragma once

#include <QString>

// The program folder of the demonstration: the settings row as a first start makes it, then
// the stand-in vendor server as the server address, the two sample courier templates installed
// with a courier plan, the demo pages as kept favourites (the first one opened by the browser
// button), and a contents-name list for the demo seller 淘宝:qingmu_demo. The database and the
// folders must be open and made.
namespace DemoFolder {

// The favourites row of the demo shop's order page.
constexpr int ShopFavourite = 24;
// The seller key the demo expects the user to confirm.
inline const QString SellerKey = QStringLiteral("淘宝:qingmu_demo");

// contentDir: the stand-in server's content folder (its sample templates are installed).
void prepare(const QString &serverUrl, const QString &contentDir);

// The two sample couriers (木棉速递 for the north, 青禾快运 for the rest) with their templates
// and the courier plan that chooses between them.
void installCouriers(const QString &contentDir);
QString northCourier();
QString southCourier();

// The address of a demo page ("shop/orders.html") on the server.
QString pageUrl(const QString &serverUrl, const QString &page);

} // namespace DemoFolder
