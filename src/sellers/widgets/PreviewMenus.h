#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class MainShell;
class PictureMenu;
class PreviewMenuHost;
class QLineEdit;
class SellerSetup;

// The right-click menus of the previews: the waybill menu `Picture_right_mouse(1)` (choose the
// courier, the courier plan, the offset adjustment, the print items, print the current courier in
// copies; its copies box `Text_print_fs`) and the delivery-note menu `Picture_right_mouse(2)`
// (the sender's format, the delivery-note print settings). They open at the pointer, upward and
// to the left where the window ends; their Tag is the row's slot. Failures of an entry are logged
// under "Picture_right_mouse_Click" and the menu stays as it was.
class PreviewMenus : public QObject
{
    Q_OBJECT
public:
    PreviewMenus(MainShell &shell, SellerSetup &sellers, PreviewMenuHost &host, QObject *parent = nullptr);
    ~PreviewMenus() override;

    PictureMenu *menu(int index) const; // 1 waybill, 2 delivery note
    QLineEdit *Text_print_fs = nullptr;

    // Opens the waybill menu for preview slot s (a right-button release on its form picture).
    void Print_Picture_MouseUp(int s, const QPoint &globalPos);
    // Opens the delivery-note menu for note slot s.
    void Picture_fahuo_MouseUp(int s, const QPoint &globalPos);
    // Carries out the entry the mark of menu `index` names.
    void Picture_right_mouse_Click(int index);
    void Picture_right_mouse_LostFocus(int index);
    // A release on the copies box: the mark hides, its Tag "-2" keeps the menu open.
    void Text_print_fs_MouseUp();
    // Shows the number of copies the print run will print (the box keeps its place and
    // selection when it already shows it).
    void showCopies(const QString &text);

signals:
    // The copies box changed: the text the print run is to read.
    void copiesEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open(PictureMenu *menu, int s, const QPoint &globalPos);
    void waybillEntry(PictureMenu *m, const QString &mark, int s);
    void noteEntry(const QString &mark, int s);
    void openOffsetAdjustment(PictureMenu *m, int s);

    MainShell &m_shell;
    SellerSetup &m_sellers;
    PreviewMenuHost &m_host;
    PictureMenu *m_waybill;
    PictureMenu *m_note;
};
