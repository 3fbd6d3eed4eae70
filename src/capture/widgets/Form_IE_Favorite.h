#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The favourites editor: the title and the link of a kept page. The title box's Tag holds the
// row being edited ("" when a page is added). Its save is the favourites' (saveRequested);
// closing it by its frame shows the main window again and forgets the edited row.
class Form_IE_Favorite : public QWidget
{
    Q_OBJECT
public:
    explicit Form_IE_Favorite(QWidget *parent = nullptr);

    QLineEdit *Text_title = nullptr;
    QLineEdit *Text_link = nullptr;
    QPushButton *Command_save = nullptr;

    // The row being edited (the title box's Tag); "" in add mode.
    QString editedRow() const;
    void setEditedRow(const QString &row);

signals:
    void saveRequested();
    void closedByFrame();

protected:
    void closeEvent(QCloseEvent *e) override;
};
