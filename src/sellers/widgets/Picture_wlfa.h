#pragma once

#include "common/CourierPlan.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <array>

class ClickLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The courier-plan pane: one label per region showing "<region>:<courier>", the list of
// installed couriers to pick from, the search option and the buttons 保存, 设置所有省份为...,
// 所有省份重置 and 设置其他省份为.... Draggable by its background.
class Picture_wlfa : public QWidget
{
    Q_OBJECT
public:
    explicit Picture_wlfa(QWidget *parent = nullptr);

    std::array<ClickLabel *, 34> Label_wl_sheng{};
    QListWidget *Combo_wl_kdgs = nullptr;
    // The edit target: "" none, "0".."33" a region, "-1" every region, "-3" the unset ones.
    QString Combo_wl_kdgs_Tag;
    std::array<QPushButton *, 4> Command_wl_fa{};
    std::array<QRadioButton *, 2> Option_wl_ly{};
    QPushButton *Kdgs_close_Command = nullptr; // index 1 of the picker's buttons: "X"

    // The stored plan on the labels and options (nothing changes without a plan; regions the
    // plan lacks keep their captions).
    void showPlan(const CourierPlan &plan);
    // The installed couriers, in the order of the courier list.
    void setCouriers(const QStringList &names);

    QStringList captions() const;
    bool searchMessagesFirst() const;

    void Label_wl_sheng_Click(int index);
    void Combo_wl_kdgs_Click();
    void Picture_wlfa_Click();
    void Command_wl_fa_Click(int index);
    void Kdgs_close_Command_Click(int index);

signals:
    // 保存 was pressed (the seller setup saves); the pane was closed by its "X".
    void saveClicked();
    void closed();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void setCaptions(const QStringList &captions);
    void showListAt(int leftTwips, int topTwips, int aboveTwips);

    bool m_filling = false;
    bool m_drag = false;
    QPoint m_dragStart;
};
