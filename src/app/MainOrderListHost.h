#pragma once

#include "orders/OrderListHost.h"

class Form_Main;

// The main window as the order list sees it beyond MainShell: the print menu button, the
// seller setup's courier run, the delivery-note pages and the waybill rendering.
class MainOrderListHost : public OrderListHost
{
public:
    explicit MainOrderListHost(Form_Main &main)
        : m(main)
    {}

    void setPrintMenuDisabledLook(bool disabled) override;
    void KDFA_All() override;
    void showinfo_fh(int page) override;
    void hideDeliveryNotePages() override;
    void showEmptyFilterHint() override;
    void hideEmptyFilterHint() override;
    void hideTip() override;
    void showTip(const QString &text, int leftTwips, int topTwips) override;
    WaybillRenderer::Result WriteDj(const QString &templateName, const QString &senderKey, int slot,
                                    const WaybillOrder &order) override;
    void Zdy_Load(const QString &courier, int N) override;
    void templateMissing(const QString &name) override;
    // Fills the courier lists again first when a template download marked them (Kdgs_loaded).
    void openCourierPicker(int row, const QString &orderId, const QString &sellerKey, const QPoint &atTwips) override;
    int courierPickerRow() const override;
    // The notice line's totals, when it shows them, count the table again.
    void orderCountChanged() override;

private:
    Form_Main &m;
};
