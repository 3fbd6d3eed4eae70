#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>

class ClickLabel;
struct NoteSlot;

// The sub-page button of a note (`Picture_fahuo_dan_page(i)`): two arrows; the half under the
// pointer decides the direction, kept as its hover text "上一页" or "下一页".
class SubPageButton : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WidthTwips = 890;
    static constexpr int HeightTwips = 375;
    static constexpr int HalfTwips = 445;

    SubPageButton(int index, QWidget *parent);
    QString hoverText() const { return toolTip(); }

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int m_index;
};

// One note sheet of the delivery-note view (`Picture_fahuo(i)`), inside list row i: the paper
// size in twips, drawn from its slot at 1/15 pixel per twip. Its Tag (property "Tag") is the
// sender key of the note's order. Hovering a line tells the line's label index.
class NotePage : public QWidget
{
    Q_OBJECT
public:
    NotePage(int index, const NoteSlot &slot, QWidget *parent);

    SubPageButton *Picture_fahuo_dan_page = nullptr;
    QLabel *Label_fahuo_dan_page = nullptr; // caption "n/m"; property "Tag": the page geometry

    // The global index of the visible label at a point of the sheet (twips), or -1.
    int labelAt(const QPointF &twips) const;
    // Shows the slot's caption and page geometry on the sub-page controls.
    void showSubPageState();

signals:
    // A right-button release on the sheet (`Picture_fahuo_MouseUp` with the right button).
    void menuRequested(int index, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int m_index;
    const NoteSlot &m_slot;
};

// The controls of the delivery-note view: the ten sheets, the sideways scroll bar
// `HScroll_fahuo` of the list area and the page bar's `Label_fh_pre` and `Label_fh_next`.
class NotePages
{
public:
    NotePages(const std::array<QWidget *, 10> &rows, const std::array<const NoteSlot *, 10> &noteSlots,
              QWidget *listArea, QWidget *pageBar);

    std::array<NotePage *, 10> Picture_fahuo{};
    QScrollBar *HScroll_fahuo = nullptr;
    ClickLabel *Label_fh_pre = nullptr;
    ClickLabel *Label_fh_next = nullptr;

    void hideAll();
};
