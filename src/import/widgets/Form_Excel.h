#pragma once

#include "import/ColumnMap.h"

#include <QWidget>
#include <array>

class ExcelImport;
class MainShell;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The import window "Excel文件提取": the sheet and its title row, the sixteen mapping rows
// (order field, the columns that feed it, the mapping so far, "清空"), the sender, and "提取Excel",
// which checks the mapping, saves it as the column map of the sheet's layout and starts the
// import run. It reads the workbook through the import (ExcelImport::Excel_Open) and stays
// loaded, hidden, while the run reads its map text, title row and write-back mappings.
class Form_Excel : public QWidget
{
    Q_OBJECT
public:
    Form_Excel(ExcelImport &import, MainShell &shell, QWidget *parent = nullptr);

    QFrame *Frame_tq = nullptr;
    QComboBox *Combo_ExcelSheet = nullptr;
    QLineEdit *Text_line = nullptr;
    QPushButton *Command_bmqr = nullptr;
    QString Command_bmqr_Tag; // the sheet and title row of the last reading
    QLabel *Label_excel_ts = nullptr;
    QComboBox *Combo_shopName = nullptr;
    std::array<QLabel *, ColumnMap::Rows> Label_vqpo{};
    std::array<QComboBox *, ColumnMap::Rows> Combo_Excel{};
    std::array<QLabel *, ColumnMap::Rows> Combo_Excel_label{};
    std::array<QPushButton *, ColumnMap::Rows> Command_excel_xm_cz{};
    QPushButton *Command_tq_execl = nullptr;
    QLineEdit *Text_jg = nullptr;
    QLabel *Label_file = nullptr;
    QWidget *Picture_ing = nullptr;

    // Load: reads the workbook, which fills and shows the window.
    void Form_Load();
    // A list item chosen in mapping row i (the item's text).
    void Combo_Excel_Click(int i, const QString &item);
    // A mapping box got the focus: a changed sheet or title row is read first.
    void Combo_Excel_GotFocus(int i);
    void Command_excel_xm_cz_Click(int i);
    void Command_bmqr_Click();
    void Command_tq_execl_Click();

    // The mapping of each row, as the labels show it.
    std::array<QString, ColumnMap::Rows> mappings() const;

    static QString title() { return QStringLiteral("Excel提取编辑"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The mapping box whose list the user just chose from (-1: none). A box also reports its
    // text as chosen when Enter is pressed in it or it is left (the text of a restored map
    // included): only a choice from its list maps a column.
    int m_listChoice = -1;
    bool isUnset(int row) const;
    void refuse(const QString &message);

    ExcelImport &m_import;
    MainShell &m_shell;
};
