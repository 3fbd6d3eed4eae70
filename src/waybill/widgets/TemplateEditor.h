#pragma once

#include "ui/FontResolver.h"
#include "waybill/ItemDrag.h"
#include "waybill/widgets/SlotView.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class MainShell;
class Picture_edit_moban_tool;
class Picture_zdy_menu;
class WaybillHost;
struct SlotLabel;

// Small rules of the template editor, apart from its controls.
namespace TemplateEditing {

// The count check of the wrap count box: decimal digits, a "0" only after the first position.
QString countDigits(const QString &text);
// A count the record may take: at least two characters long or above 1 ("" and "1" are no
// counts: the rendering would hang or cut every character).
bool isCount(const QString &digits);
// The anchor code of an anchor box text: the text before its first blank; empty when it has
// no blank.
std::optional<QString> anchorCode(const QString &boxText);

} // namespace TemplateEditing

// The template editor on the waybill preview: a double-click on a template item opens it in the
// property panel (`Picture_edit_moban_tool`), whose controls rewrite the item's record in the
// label's Tag; the opened item is dragged and resized on the form, and the release or the
// panel's save rewrites the template's item file. A double-click on a custom item opens the
// custom-item panel (`Picture_zdy_menu`), whose save stores that item in the template's
// custom-item file; custom items are dragged and resized too. The panels are children of the
// main window; the rows' form pictures report the mouse on their items.
class TemplateEditor : public QObject
{
    Q_OBJECT
public:
    using MissingTemplate = std::function<void(const QString &name)>;

    // missing: a template whose item file is gone at a save (warning and re-fetch).
    TemplateEditor(MainShell &shell, WaybillHost &host, MissingTemplate missing, QObject *parent = nullptr);
    ~TemplateEditor() override;

    Picture_edit_moban_tool *tool() const { return m_tool; }
    Picture_zdy_menu *customPanel() const { return m_zdy; }
    const DragState &drag() const { return m_drag; }

    // Start-up: the panels' lists and first texts, and the four font names.
    void fillChoices();
    void setFontNames(const FontResolver::FontNames &names);

    // The current item (the label index the state box's Tag keeps, -1 while none) and the
    // remembered record (the save button's Tag).
    int currentItem() const;
    QString rememberedRecord() const;

    // ---- template items ------------------------------------------------------------------
    void Print_Label_DblClick(int index);
    void Check_Z_edit_sfdy_Click();
    void Check_Z_edit_jc_Click();
    void Combo_Z_edit_fonttype_Click();
    void Combo_Z_edit_fontsize_Click();
    void Combo_Z_edit_dqfs_Click();
    void Combo_Z_edit_dw_Click();
    void Combo_Z_edit_hh_Click();
    void Text_hhcs_Change();
    void Moban_Item_Write(int fieldIndex, const QString &value);
    void Command_edit_moban_save_Click();
    void Moban_Save();
    void Print_Label_MouseDown(int index, const QPointF &at);
    void Print_Label_MouseMove(int index, const QPointF &at);
    void Print_Label_MouseUp(int index);

    // ---- custom items ---------------------------------------------------------------------
    void Label_zdy_DblClick(int index);
    void Text_zdy_neirong_KeyUp();
    void Combo_fontname_Click();
    void Combo_fontsize_Click();
    void Combo_buju_Click();
    void Check_dy_Click();
    void Check_jc_Click();
    void Check_xt_Click();
    void Check_xhx_Click();
    void Check_autosize_Click();
    void Command_xgkjsx_Click();
    void Label_zdy_MouseDown(int index, const QPointF &at);
    void Label_zdy_MouseMove(int index, const QPointF &at);
    // A release after a drag that moved or resized the item stores its place.
    void Label_zdy_MouseUp(int index);

    // Both panels' close buttons: the panels are hidden, nothing is saved.
    void Command_zdy_close_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void itemMouse(int slot, const SlotItemMouse &m);
    SlotLabel &printLabel(int index);
    SlotLabel &customLabel(int index);
    void refreshSlot(int slot);
    SlotLabel &current();
    void applyState(SlotLabel &label, const QString &state);
    void rewrite(const QString &name, const QString &newRecord, const char *tag);
    void applyCustom(const std::function<void(SlotLabel &)> &change);

    MainShell &m_shell;
    WaybillHost &m_host;
    MissingTemplate m_missing;
    Picture_edit_moban_tool *m_tool;
    Picture_zdy_menu *m_zdy;
    DragState m_drag;
    // The custom item a press began on and its box then (twips).
    int m_zdyPressed = -1;
    QRectF m_zdyPressedBox;
    // The count check runs inside itself when it corrects the box; the outer run speaks.
    int m_countDepth = 0;
    // The panel is being filled from an item: a refused count is not reported then.
    bool m_filling = false;
};
