#pragma once

#include "orders/EditFields.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <array>

class ContentsNamePicker;
class MainShell;
class OrderList;
class OrderListHost;
class OrderRowPanel;
class QLineEdit;
class QPlainTextEdit;
class StripButton;

// In-place editing of the listed orders: the fifteen editors of the edit panel
// `Picture_edit(10)`, the five buttons of every row ("复制", "选择物流", "编辑",
// "识别淘宝地址串", "保存"), the double-clicks that enter and leave edit mode, the save
// `editinfo`, the pasted-address parse, the buyer confirmation text, and the contents-name
// picker of each row.
//
// The edit panel's Tag holds the id of the order being edited from the moment edit mode starts;
// the save writes into that order, whatever row or page the list shows by then. A redraw of the
// list that no longer shows the order ends edit mode without saving.
class OrderEditor : public QObject
{
    Q_OBJECT
public:
    OrderEditor(MainShell &shell, OrderListHost &host, OrderList &list, QObject *parent = nullptr);
    ~OrderEditor() override;

    struct RowButtons
    {
        StripButton *C = nullptr;  // "复制"
        StripButton *W = nullptr;  // "选择物流"
        StripButton *E = nullptr;  // "编辑"
        StripButton *SB = nullptr; // "识别淘宝地址串"
        StripButton *S = nullptr;  // "保存", shown in edit mode in place of E or SB; Tag: which
    };
    const RowButtons &buttons(int row) const { return m_buttons.at(row); }

    // The editors, in the order of EditFields::fields(); the goods editor is a plain-text box
    // whose text is kept with CR LF line ends.
    QWidget *editor(int k) const { return m_editors.at(k); }
    QString editorText(int k) const;
    void setEditorText(int k, const QString &text);
    QPlainTextEdit *goodsEditor() const;

    ContentsNamePicker *contentsPicker() const { return m_njpm; }

    // The edited-row marker (the Tag of Text_buy_id_edit): the row in edit mode as text, "" never
    // set, or "K" (the pointer passed over the row buttons' band); while it is "K", double-clicks
    // on the panels and the editors do nothing.
    QString editedRowMarker() const;
    void setEditedRowMarker(const QString &marker);
    // The order being edited ("" outside edit mode) and the row that shows it (-1).
    QString editingId() const;
    int editingRow() const { return m_editRow; }

    // The row buttons.
    void Picture_menu_E_Click(int row);
    void Picture_menu_SB_Click(int row);
    void Picture_menu_S_Click(int row);
    void Picture_menu_W_Click(int row);
    void Picture_menu_C_Click(int row);
    // Double-clicks: a row label (enters edit mode), an editor (saves the marked row), a row
    // panel 0-9 or the edit panel 10.
    void labelDoubleClicked(int row);
    void editorDoubleClicked();
    void Picture_edit_DblClick(int index);
    // The contents-name button of a row opens the picker.
    void Label_buy_njpm_Click(int row);

    // Saves the editors into the order `orderId` after the checks and the question of the save;
    // the order may by now show in another row than the one whose "保存" was pressed.
    void editinfo(const QString &orderId);
    // Fills the consignee editors from the clipboard.
    void Addr_parse();

    // The list drew a page: edit mode follows its order to the row that now shows it, or ends;
    // the contents-name picker of an order no longer shown there closes.
    void pageDrawn();
    // The rows gave way to another view (the delivery notes): edit mode ends, nothing is saved,
    // and the contents-name picker closes.
    void endEdit();
    // The courier picker closed: its row's button loses its highlight.
    void courierPickerClosed(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeEditors();
    void makeButtons(int row);
    // refill false: the editors keep what they hold (an edit opened again after a refused save).
    void enterEditMode(int row, bool fromAddressButton, bool refill = true);
    // The edit of the order opens again on the row that shows it, the editors as they are, the
    // pointer in the editor of `field` (-1: where it is).
    void reopenEdit(const QString &orderId, int field);
    // Leaves edit mode on the row: "保存" hidden, the button that started it shown again, the
    // edit panel parked. Returns the id it was editing.
    QString leaveEditMode(int row);
    // The row showing the order shows its stored values again.
    void showStoredValues(const QString &orderId);
    int rowShowing(const QString &orderId) const;
    void contentsPickerClosed(int row, const QString &orderId, const QString &contents);
    // Whether the data view shows the order the contents-name picker is open for, in its row.
    bool pickerOrderShown() const;
    // The picker closes when its order's row is no longer there: a pick shown again after a
    // failed write keeps waiting; any other closes as a click elsewhere closes it.
    void closePickerOffItsRow();
    void shake(QWidget *w);
    OrderRowPanel *rowPanel(int row) const;

    MainShell &m_shell;
    OrderListHost &m_host;
    OrderList &m_list;
    std::array<QWidget *, EditFields::Count> m_editors{};
    std::array<RowButtons, 10> m_buttons{};
    ContentsNamePicker *m_njpm = nullptr;
    // Picks the database did not take (a full disk), by order: the next opening of the picker for
    // the order starts from its pick, and its close writes it.
    QHash<QString, QString> m_unwrittenPicks;
    // The picker shows again a pick that was not written: closed without another pick, it asks
    // for no write (the user's try was told once); the pick waits for the next opening.
    bool m_pickHeld = false;
    int m_editRow = -1;   // the row showing "保存"
    int m_pickerRow = -1; // the row the courier picker was last opened for
};
