#pragma once

#include <QString>

// What the order list needs of the hub beyond MainShell: the parts of other subsystems that
// draw into its rows or run on it, and the menu button that shows its state. Form_Main answers
// through MainOrderListHost. A default does the least a caller needs while the subsystem
// behind it is not built.
class OrderListHost
{
public:
    virtual ~OrderListHost() = default;

    // The empty-filter hint `Picture_new_user(3)` of the first-use guide.
    virtual void showEmptyFilterHint() {}

    // The print-waybills menu button `Picture_menu(2)`: its disabled or its normal look.
    virtual void setPrintMenuDisabledLook(bool disabled) = 0;
    // Seller setup: a courier for every order without one (ends in a redraw of the list).
    virtual void KDFA_All() = 0;
    // Delivery notes: the page display of the delivery-note view, and hiding its pages
    // `Picture_fahuo(0..9)`.
    virtual void showinfo_fh(int page) = 0;
    virtual void hideDeliveryNotePages() = 0;
    // Waybill templates: renders a row's preview slot, and loads the custom items of a slot.
    virtual void WriteDj(const QString &, const QString &, int) {}
    virtual void Zdy_Load(const QString &, int) {}
};
