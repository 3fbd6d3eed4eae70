#pragma once

#include <QStringList>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The search and filter bar of the list (`Picture_select_border`): two rows in the strip
// `Picture_select`, the search at Top 0 and the filter at Top -420, one of them showing at a
// time. The filter row holds the seller, courier and print-state boxes.
class FilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit FilterBar(QWidget *window);

    QWidget *Picture_select = nullptr;
    // Search row.
    QComboBox *Combo_type = nullptr;
    QLineEdit *Text_key = nullptr;
    QLabel *Lab_sousuo = nullptr;
    // Filter row.
    std::array<QLabel *, 3> Label_sxbq{};
    QComboBox *Combo_my_id = nullptr;
    QListWidget *List_my_id = nullptr; // the seller keys, hidden
    QComboBox *Combo_kdgs = nullptr;
    QComboBox *Combo_dy_state = nullptr;
    std::array<QLabel *, 2> Label_shaixuan{};
    // The switch between the rows.
    std::array<QLabel *, 2> Label_sosuo{};

    // Places the filter row's boxes and labels one after the other, all inside the bar before
    // [筛选]: the courier box gets the width it wants as far as the row has room (the seller box
    // gives some up for it when needed); a text wider than its box shows from its start and
    // is the box's tooltip.
    void layoutFilterBar();
    // The width (twips) the courier box wants, for its longest name; lays the row out.
    void setCourierBoxWidth(int twips);
    int courierBoxWidth() const { return m_courierWanted; }


    // Whether the search row shows (`Picture_select`.Top = 0).
    bool searchRowShowing() const;
    // The filter row showing.
    void showFilterRow();
    // The texts of the seller, courier and print-state boxes.
    QStringList filterTexts() const;
    // The seller box lists "所有" and the keys (showing "所有"), the hidden seller list the keys;
    // the row is laid out again for keys of some width.
    void setSellerKeys(const QStringList &keys);
    // Sets the print-state or the courier box to a text (its entry when it has one).
    void setPrintStateText(const QString &text);
    void setCourierFilterText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitText(QComboBox *box);
    // Tab reaches the boxes of the row that shows, never those of the row moved out of sight.
    void tabToShownRow();

    int m_courierWanted = 1350;
    std::array<QWidget *, 2> m_searchBoxes{};
    std::array<QWidget *, 3> m_filterBoxes{};
    Qt::FocusPolicy m_comboFocus = Qt::WheelFocus;
    Qt::FocusPolicy m_lineFocus = Qt::StrongFocus;
};
