#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

// The contents-name picker `Picture_njpm_b`: a frame that opens under a row of the list and
// shows the seller's candidate names; clicks compose the row's contents name, the two options
// and the default label set the seller's fill mode. It closes when the pointer crosses the
// frame's band after having been over the panel or the help pane, and then asks for the
// composed name to be written (signal `closed`) and keeps the seller's mode in the seller's
// .njp file.
//
// The picker keeps the order and the seller key it was opened for: a close never writes into
// another order or another seller's file, whatever the list shows by then.
class ContentsNamePicker : public QWidget
{
    Q_OBJECT
public:
    explicit ContentsNamePicker(QWidget *window);

    std::array<QWidget *, 2> Picture_njpm{}; // 0 the panel, 1 the help pane
    QLabel *Label_help_text = nullptr;       // the help pane's three instructions
    QLabel *Text_buy_njpm_edit = nullptr;    // the working contents
    QLabel *Label_njpm_set_mr = nullptr;     // "[设为默认]"
    QLabel *Label_nj_help = nullptr;         // "看看帮助" / "关闭帮助"
    QLabel *Label29 = nullptr;               // the title with the seller key
    QLabel *Label_njpm_edit = nullptr;       // "[编辑]"
    std::array<QLabel *, 2> Text_buy_njpm_bx1{};
    QWidget *Picture_njpm_edit = nullptr; // the list editor
    QLineEdit *Text_njpm_edit = nullptr;
    QLabel *Label_njpm_edit_save = nullptr; // "[保存]"
    std::array<QRadioButton *, 2> Option_njpm{};
    QLabel *Label_njpm_mr = nullptr; // the default name, or the prompt while there is none

    // Opens the picker for list row `row` showing order `orderId` of seller `sellerKey`, whose
    // contents cell reads `contents`; the frame's top is `topTwips` in the window, and the row
    // area (for the help layout) spans `rowLeft` and `rowWidth` twips in the window. Failures
    // are logged; the picker then stays closed.
    void open(int row, const QString &orderId, const QString &sellerKey, const QString &contents, int topTwips,
              int rowLeft, int rowWidth);

    int pickerRow() const { return m_row; }
    QString orderId() const { return m_orderId; }
    QString sellerKey() const { return m_sellerKey; }
    bool isArmed() const { return property("Tag").toString() == QStringLiteral("V"); }
    // The pointer's x over a candidate line or the working contents, in twips from its left.
    double pointerX() const { return m_pointerX; }
    void setPointerX(double twips) { m_pointerX = twips; }

    // The handlers of the picker's controls.
    void Picture_njpm_MouseMove();   // over the panel or the help pane: the picker is armed off
    void Picture_njpm_b_MouseMove(); // over the frame's band: closes once armed off
    void Text_buy_njpm_bx1_Click(int line);
    void Text_buy_njpm_edit_Click();
    void Label_njpm_set_mr_Click();
    void Option_njpm_Click(int index);
    void Label_nj_help_Click();
    void Label_njpm_edit_Click();
    void Label_njpm_edit_save_Click();
    // Esc or a press elsewhere: the picker closes as its band closes it, writing what was
    // composed. Nothing when it is closed.
    void dismiss();
    // What was composed could not be written (a full disk): the picker shows again for the same
    // order with it, so that the seller sees the pick, and closes as it does after an opening.
    void keepOpen();

    // Fills the two candidate lines from a blank-separated list.
    void Njpm_FillLines(const QString &list);
    // The width of a text in the candidate lines' font, in twips.
    double measure(const QString &text) const;

signals:
    // The picker closed: the caller writes `contents` (trimmed) into the order when it differs
    // from what its row shows and the row still shows that order.
    void closed(int row, const QString &orderId, const QString &contents);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void close();
    void setWorking(const QString &text);
    void fitLabel(QLabel *label);

    int m_row = -1;
    QString m_orderId;
    QString m_sellerKey;
    double m_pointerX = 0;
    int m_rowLeft = 0;
    int m_rowWidth = 0;
};
