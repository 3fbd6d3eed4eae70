#pragma once

// The order list on a window of its own, with a main-window stand-in that records what the
// list asks (the tests that include this link vqpo_orders).
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/FakeShell.h"
#include "ui/Twips.h"

#include <QWidget>
#include <functional>
#include <utility>

class FakeListHost : public FakeShell, public OrderListHost
{
public:
    // Runs once at the next wait (a shake's pause), as a click handled during it would.
    std::function<void()> duringWait;

    void wait(double) override
    {
        if (duringWait)
            std::exchange(duringWait, nullptr)();
    }
    void setPrintMenuDisabledLook(bool) override {}
    void KDFA_All() override {}
    void showinfo_fh(int page) override { calls << QStringLiteral("showinfo_fh %1").arg(page); }
    void hideDeliveryNotePages() override {}
};

// The list area at (4, 68) in its window, `width` x `height` pixels, its rows as wide as it.
inline void placeListArea(OrderList &list, int width, int height)
{
    list.display().frame().Picture_main->setGeometry(4, 68, width, height);
    for (int i = 0; i < ListDisplay::Rows; ++i)
        list.display().row(i)->setWidthTwips(Twips::fromPx(width) - 585);
}

// The window, the stand-in and the list, the list area `width` pixels wide.
struct ListUnderTest
{
    explicit ListUnderTest(int width = 1200, int height = 900)
    {
        window.resize(width, height);
        host.setWindow(&window);
        list = new OrderList(host, host, &window);
        placeListArea(*list, width - 8, height - 300);
    }
    ~ListUnderTest() { delete list; }
    ListUnderTest(const ListUnderTest &) = delete;
    ListUnderTest &operator=(const ListUnderTest &) = delete;

    QWidget window;
    FakeListHost host;
    OrderList *list = nullptr;
};
