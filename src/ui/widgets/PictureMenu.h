#pragma once

#include <QPointF>
#include <QStringList>
#include <QWidget>

class QFrame;

// A pop-up menu of the main window drawn as a picture box (`Picture_right_mouse(k)`): a light
// face with the entry captions in rows 345 twips apart, right of a 480-twip strip, and a mark
// (`Shape_yjcd(k)`, an outlined rectangle) over the entry under the pointer. The mark's Tag
// (property "Tag") holds the number of that entry, "-1" in the strip or above the first row;
// a click acts on the entry the mark's Tag names. The menu's own Tag (property "Tag") is the
// preview slot it was opened for. Pressing on the menu and moving drags it.
class PictureMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int StripWidth = 480;
    static constexpr int RowPitch = 345;

    struct Design
    {
        int width = 0;
        int height = 0;
        // The mark's Left and size; its Top follows the pointer.
        int markLeft = 0;
        int markWidth = 0;
        int markHeight = 360;
        QStringList captions;
    };

    PictureMenu(int index, const Design &design, QWidget *window);

    int index() const { return m_index; }
    QFrame *Shape_yjcd = nullptr;

    QString tag() const;
    void setTag(const QString &tag);
    QString markTag() const;
    void setMarkTag(const QString &tag);

    // The entry number for a pointer height (twips within the menu), as the mark takes it:
    // (Y - 90) / 360 - 0.51 rounded, a half to the even neighbour. The rows are drawn 345
    // twips apart: the picked row drifts 15 twips an entry below the drawn one.
    static int entryAt(double y);

    // `Picture_right_mouse_MouseMove`: the mark follows the pointer (twips within the menu); the
    // menu follows it while dragged.
    void markAt(const QPointF &twips);
    // Opens the menu with its top left at a point of the window (twips): shown, raised and
    // given the focus.
    void openAt(int left, int top);

signals:
    // The release after a press on the menu (`Picture_right_mouse_Click`).
    void clicked(int index);
    // The focus went elsewhere than into the menu's own controls (`Picture_right_mouse_LostFocus`).
    void lostFocus(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_index;
    Design m_design;
    bool m_dragging = false;
    QPointF m_press;
};
