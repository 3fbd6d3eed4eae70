#pragma once

#include "waybill/WaybillRenderer.h"

#include <QPoint>
#include <QString>

class WaybillOrder;

// What the order list needs of the hub beyond MainShell: the parts of other subsystems that
// draw into its rows or run on it, and the menu button that shows its state. Form_Main answers
// through MainOrderListHost, which gives every operation; the defaults here do nothing, for
// hosts of the list alone (tests and benchmarks).
class OrderListHost
{
public:
    virtual ~OrderListHost() = default;

    // The empty-filter hint `Picture_new_user(3)` of the first-use guide.
    virtual void showEmptyFilterHint() {}
    // Hides it over a list that has rows again; this is not the user closing it.
    virtual void hideEmptyFilterHint() {}
    // Hides the main window's tip bubble `Pic_help`.
    virtual void hideTip() {}
    // The main window's tip bubble `Pic_help` with `text`, its top left at the given twips.
    virtual void showTip(const QString &text, int leftTwips, int topTwips)
    {
        Q_UNUSED(text)
        Q_UNUSED(leftTwips)
        Q_UNUSED(topTwips)
    }

    // The print-waybills menu button `Picture_menu(2)`: its disabled or its normal look.
    virtual void setPrintMenuDisabledLook(bool disabled) = 0;
    // Seller setup: a courier for every order without one (ends in a redraw of the list).
    virtual void KDFA_All() = 0;
    // Delivery notes: the page display of the delivery-note view, and hiding its pages
    // `Picture_fahuo(0..9)`.
    virtual void showinfo_fh(int page) = 0;
    virtual void hideDeliveryNotePages() = 0;
    // Waybill templates: renders a row's slot for an order (a snapshot of the list's row), loads
    // one custom item of a slot (label index slot x 10 + k), and, once the page display has
    // ended, answers a template found missing on the page (message, view switch, re-fetch).
    virtual WaybillRenderer::Result WriteDj(const QString &, const QString &, int, const WaybillOrder &)
    {
        return WaybillRenderer::Result::Missing;
    }
    virtual void Zdy_Load(const QString &, int) {}
    virtual void templateMissing(const QString &) {}

    // Seller setup: the courier picker of one order, opened for list row `row` showing order
    // `orderId` of seller `sellerKey`, its top left at `atTwips` in the main window. The picker
    // keeps the order's id: a choice made after the list changed still goes to that order.
    virtual void openCourierPicker(int row, const QString &orderId, const QString &sellerKey, const QPoint &atTwips)
    {
        Q_UNUSED(row)
        Q_UNUSED(orderId)
        Q_UNUSED(sellerKey)
        Q_UNUSED(atTwips)
    }
    // The row whose courier picker is showing, -1 when the picker is hidden.
    virtual int courierPickerRow() const { return -1; }

    // Orders came into the table or left it: what counts them outside the list (the notice
    // line's totals) counts again.
    virtual void orderCountChanged() {}
};
