// The main window's operations of the seller setup that other windows and callers use: they
// hand over to the subsystem.
#include "app/Form_Main.h"

#include "sellers/widgets/SellerSetup.h"

void Form_Main::Fjr_Add_Api(const QString &record)
{
    m_sellers->Fjr_Add_Api(record);
}
