/*
 * Builds the courier picker as a hidden panel laid out in twips on a fixed design: the courier
 * list, the default tick box, a close button, a button for the courier plan and two hint labels.
 * Clicks and double-clicks only emit signals for the owner to act on. setOrder records the row and
 * order the picker was opened for, and setDefaultText widens the tick box and the panel to fit a
 * longer text.
 */
#include "sellers/widgets/CourierPicker.h"

#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

CourierPicker::CourierPicker(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Kdgs_Picture"));
    setProperty("Tag", QString());
    setAutoFillBackground(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#Kdgs_Picture { background: #eaf1e3; border: 1px solid #7a9cc6; }"));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    Twips::setGeometry(this, 6000, 2000, 4560, 3360);

    Check_mrdj = new QCheckBox(QStringLiteral("设为默认"), this);
    Check_mrdj->setObjectName(QStringLiteral("Check_mrdj"));
    Twips::setGeometry(Check_mrdj, 1110, 2460, 3390, 255);

    // Only slots 0 and 2 are created here; slot 1 stays null in this array.
    Kdgs_close_Command[0] = new QPushButton(QStringLiteral("X"), this);
    Twips::setGeometry(Kdgs_close_Command[0], 4200, 45, 300, 255);
    Kdgs_close_Command[2] = new QPushButton(QStringLiteral("设置\n快递方案"), this);
    Kdgs_close_Command[2]->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    Twips::setGeometry(Kdgs_close_Command[2], 60, 1200, 975, 600);
    for (int k : {0, 2}) {
        Kdgs_close_Command[k]->setObjectName(arrayName("Kdgs_close_Command", k));
        // Capturing k lets one signal report which of the two buttons was pressed.
        connect(Kdgs_close_Command[k], &QPushButton::clicked, this, [this, k] { emit closeClicked(k); });
    }

    QLabel *hint = makeLabel(this, QStringLiteral("Label_kdgs_hint"), QStringLiteral("提示：双击选择快递模版"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::setGeometry(hint, 60, 1890, 990, 840);
    QLabel *plan = makeLabel(this, QStringLiteral("Label_kdgs_plan_hint"),
                             QStringLiteral("提示：设置快递方案可以实现自动根据留言和省份选择快递。"));
    plan->setWordWrap(true);
    setInk(plan, colorFromBgr(0x808080));
    Twips::setGeometry(plan, 60, 2790, 4440, 510);

    Kdgs_List = new QListWidget(this);
    Kdgs_List->setObjectName(QStringLiteral("Kdgs_List"));
    Kdgs_List->setProperty("Tag", QString());
    Twips::setGeometry(Kdgs_List, 1110, 330, 3390, 2070);
    connect(Kdgs_List, &QListWidget::itemDoubleClicked, this, [this] { emit courierDoubleClicked(); });
    hide();
}

void CourierPicker::setOrder(int row, const QString &orderId, const QString &sellerKey)
{
    // The row is stored as text in the Tag property, which row() reads back.
    setProperty("Tag", QString::number(row));
    m_orderId = orderId;
    m_sellerKey = sellerKey;
}

void CourierPicker::setDefaultText(const QString &text)
{
    Check_mrdj->setText(text);
    constexpr int DesignWidth = 4560, BoxLeft = 1110, BoxWidth = 3390;
    // The box never gets narrower than its design width; a text whose size hint is wider widens
    // it.
    const int box = std::max(BoxWidth, Twips::fromPx(Check_mrdj->sizeHint().width()));
    Twips::setWidth(Check_mrdj, box);
    // Example: the design box of 3390 gives 1110 + 3390 + 60 = 4560, the design width, so the
    // close button lands at 4200 as the constructor placed it. A 4000-twip box gives a panel of
    // 5170, with the close button at 4810.
    const int width = std::max(DesignWidth, BoxLeft + box + 60);
    Twips::setWidth(this, width);
    Twips::setLeft(Kdgs_close_Command[0], width - 360);
}
