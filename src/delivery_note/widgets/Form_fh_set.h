#pragma once

#include "delivery_note/FhSetModel.h"

#include <QWidget>
#include <array>

class ClickLabel;
class DeliveryNotes;
class MainShell;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The delivery-note format editor "Velto打单-发货单设置": a sample note with one label per
// format item, an editing panel for the chosen item and the save. Changes live in the editor
// until the save stores the format for the sender (DeliveryNotes::FH_set_save).
class Form_fh_set : public QWidget
{
    Q_OBJECT
public:
    Form_fh_set(DeliveryNotes &notes, MainShell &shell, QWidget *parent = nullptr);
    ~Form_fh_set() override;

    // Fills the editor with a sender's format ("" for none: the default).
    void SET_fahuo(const QString &key, const QString &format);
    // Writes one field of the working record and copies it to the item's sample label.
    void Save_set_step(const QString &name, int field, const QString &value);
    const FhSetModel &model() const { return m_model; }

    // Sample note (picture `Picture_fh`).
    QWidget *Picture_fh = nullptr;
    QLabel *Label_fahuo_m = nullptr; // property "Tag": the key
    ClickLabel *Check_title_item = nullptr;
    QLineEdit *Text_Check_title_item = nullptr;
    std::array<ClickLabel *, 10> Check_top_item{};
    std::array<ClickLabel *, 3> Check_bottom_item{};
    std::array<QLineEdit *, 3> Text_Check_bottom_item{};
    ClickLabel *Check_mjjy = nullptr;
    QPlainTextEdit *Text_Check_mjjy = nullptr;
    ClickLabel *Label_good_title = nullptr;
    ClickLabel *Label_good_nr = nullptr;
    ClickLabel *Label_good_hj = nullptr;
    ClickLabel *Label_hj_dxje = nullptr;
    ClickLabel *Check_buy_ly = nullptr;
    ClickLabel *Check_seller_bz = nullptr;

    // Editing panel.
    QComboBox *Combo_item = nullptr;
    QComboBox *Combo_fh_fonttype = nullptr;
    QComboBox *Combo_fh_fontsize = nullptr;
    QComboBox *Combo_fh_dqfs = nullptr;
    QCheckBox *Check_Print = nullptr;
    QCheckBox *Check_FontBold = nullptr;
    QCheckBox *Check_FontItalic = nullptr;
    QCheckBox *Check_FontUnderline = nullptr;
    QGroupBox *Frame_ex = nullptr;
    QLabel *Label_ex = nullptr;
    QPushButton *Command_save = nullptr;

    // The sample label of each record, by stored position.
    ClickLabel *sampleLabel(int position) const { return m_samples.at(position); }

    void Combo_item_Click();
    // Chooses an item as a click on its sample label does.
    void chooseItem(const QString &name);
    void Command_save_Click();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildSample();
    void buildPanel();
    void fillLists();
    void chooseByLabel(int position);
    void markPrinted(int position, bool printed);
    void Check_Print_Click();
    void styleBox(QCheckBox *box, int field);
    void listChosen(QComboBox *list, int field);
    void placeSample();
    FhSetModel::Texts texts() const;
    QWidget *boxOf(FhSetModel::Box box) const;

    DeliveryNotes &m_notes;
    MainShell &m_shell;
    FhSetModel m_model;
    std::array<ClickLabel *, FhSetModel::Items> m_samples{};
};
