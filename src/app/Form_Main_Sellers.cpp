// The main window's operations of the seller setup that other windows and callers use: they
// hand over to the subsystem.
#include "app/Form_Main.h"

#include "sellers/widgets/SellerSetup.h"
#include "sellers/TrackingNumbers.h"

void Form_Main::Fjr_Add_Api(const QString &record)
{
    m_sellers->Fjr_Add_Api(record);
}

QString Form_Main::Dh_Add(const QString &number, const QString &courier)
{
    return TrackingNumbers::Dh_Add(number, courier);
}

QString Form_Main::zhaijisong_calcutedanhao(const QString &number)
{
    return TrackingNumbers::zhaijisong_calcutedanhao(number);
}

QString Form_Main::Shunfeng_calcutedanhao(QString &number)
{
    return TrackingNumbers::Shunfeng_calcutedanhao(number);
}

QString Form_Main::Addstr(const QString &digits)
{
    return TrackingNumbers::Addstr(digits);
}
