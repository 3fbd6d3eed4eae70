#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

// What the order list needs of the main window and of the other subsystems. Form_Main
// implements it; each default does the least a caller needs while the subsystem behind it is
// not built.
class OrderListHost
{
public:
    virtual ~OrderListHost() = default;

    // The view strip (`Picture_Mode`.Top): 0 data, -405 waybill, -810 delivery-note view.
    virtual int viewTop() const = 0;
    // Moves the strip and keeps the three tab labels over it.
    virtual void setViewTop(int top) = 0;

    // Form_wait, shown not modal while a page is drawn.
    virtual void showWait(bool) {}
    // Delay (seconds).
    virtual void wait(double seconds);
    virtual void message(const QString &text, QMessageBox::Icon icon, const QString &title);

    // The filter and search bar: whether the search row shows (`Picture_select`.Top = 0), the
    // texts of the three filter boxes, and running the filter or the search. The run ones
    // return false when nothing ran; the list then re-queries with the condition it has.
    virtual bool searchRowShowing() const { return false; }
    virtual QStringList filterTexts() const { return {}; } // Combo_my_id, Combo_kdgs, Combo_dy_state
    virtual void setPrintStateText(const QString &) {}     // Combo_dy_state
    virtual void setCourierFilterText(const QString &) {}  // Combo_kdgs
    virtual bool Label_shaixuan_Click(int) { return false; }
    virtual bool Lab_sousuo_Click() { return false; }

    // First-use flag element 6 gates the empty-filter hint `Picture_new_user(3)`.
    virtual QString softSetFlag(int) const { return {}; }
    virtual void showEmptyFilterHint() {}

    // The print-waybills menu button `Picture_menu(2)`: its disabled or normal look.
    virtual void setPrintMenuDisabledLook(bool) {}
    // The print-progress panel: shown with an empty bar of the given colour and an empty state
    // text, or hidden.
    virtual void showPrintProgress(bool, quint32 = 0xCCF6DB) {}
    // The delivery-note pages `Picture_fahuo(0..9)`.
    virtual void hideDeliveryNotePages() {}
    virtual void showinfo_fh(int) {}
    // Courier plan for every order without a courier (ends in a redraw).
    virtual void KDFA_All() {}
    // The waybill renderer and the custom items of a preview slot.
    virtual void WriteDj(const QString &, const QString &, int) {}
    virtual void Zdy_Load(const QString &, int) {}
    // Keyboard focus to the list area.
    virtual void focusList() {}
};
