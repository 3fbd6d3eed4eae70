#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The manual entry window (caption "Velto打单-手工录入单据"): one order's sender, buyer, address,
// goods, courier template and tracking number. Its save buttons ask the main window to store
// the order (`saveRequested`); nothing is cleared after a save. Closing it shows the main
// window again (`closed`).
class Form_sglr : public QWidget
{
    Q_OBJECT
public:
    explicit Form_sglr(QWidget *parent = nullptr);

    QLineEdit *Text_Me_id_NEW = nullptr;
    QComboBox *Combo_fjr = nullptr;
    QLineEdit *Text_order_sign_NEW = nullptr;
    QLineEdit *Text_buy_id_NEW = nullptr;
    QLineEdit *Text_buy_name_NEW = nullptr;
    QLineEdit *Text_buy_phone1_NEW = nullptr;
    QLineEdit *Text_buy_phone2_NEW = nullptr;
    QLineEdit *Text_buy_zipcode_NEW = nullptr;
    QLineEdit *Text_buy_address_sheng = nullptr;
    QLineEdit *Text_buy_address_shi = nullptr;
    QLineEdit *Text_buy_address_xian = nullptr;
    QLineEdit *Text_buy_address_NEW = nullptr;
    QLineEdit *Text_end = nullptr;
    QPlainTextEdit *Text_buy_goods_NEW = nullptr;
    QComboBox *Combo_kdgs = nullptr;
    QLineEdit *Text_order_wuliu_code = nullptr;
    QPushButton *Command_zdsb = nullptr;
    QPushButton *Command_qingkong = nullptr;
    QPushButton *Command_save_cont = nullptr;
    QPushButton *Command_save_close = nullptr;

    // The goods as the order keeps them: lines joined by CR LF.
    QString goodsText() const;
    void setGoodsText(const QString &text);

    // The buttons.
    void Command_zdsb_Click();
    void Command_qingkong_Click();

signals:
    // A save button: `close` true for "保存后关闭" (the window hides itself first).
    void saveRequested(bool close);
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
};
