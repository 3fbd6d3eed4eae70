/*
 * Asks the user which seller key a captured page belongs to. `ask` stores the page identifier in
 * the button's Tag, presets the shop-type list and the accounts of that type, shows the panel and
 * pumps `Delay` until the panel hides. While it waits, the two slots react to the user. Choosing a
 * shop type refills the account list. "确认" writes shop type, a colon and the trimmed ID into the
 * shared `myIdSelect` string and hides the panel, which ends the wait.
 */
#include "capture/widgets/Picture_my_id_select.h"

#include "common/Delay.h"
#include "common/ErrLog.h"
#include "common/Vb.h"
#include "ui/widgets/Controls.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

const QStringList &Picture_my_id_select::shopTypes()
{
    // Nine entries; `ask` relies on "其他" being index 8.
    static const QStringList list{QStringLiteral("淘宝"), QStringLiteral("阿里"), QStringLiteral("拍拍"),
                                  QStringLiteral("有啊"), QStringLiteral("意趣"), QStringLiteral("京东"),
                                  QStringLiteral("1号店"), QStringLiteral("当当"), QStringLiteral("其他")};
    return list;
}

Picture_my_id_select::Picture_my_id_select(MainShell &shell, const SenderTable &senders, QString &myIdSelect,
                                           QWidget *window)
    : QWidget(window)
    , m_shell(shell)
    , m_senders(senders)
    , m_myIdSelect(myIdSelect)
{
    setObjectName(QStringLiteral("Picture_my_id_select"));
    Combo_shoptype = new QComboBox(this);
    Combo_shoptype->setObjectName(QStringLiteral("Combo_shoptype"));
    Combo_shoptype->setEditable(true);
    Twips::setGeometry(Combo_shoptype, 660, 780, 1065, 315);
    Combo_fjr = new QComboBox(this);
    Combo_fjr->setObjectName(QStringLiteral("Combo_fjr"));
    Combo_fjr->setEditable(true);
    Twips::setGeometry(Combo_fjr, 1980, 780, 3915, 315);
    Command_my_id_select = new QPushButton(QStringLiteral("确认"), this);
    Command_my_id_select->setObjectName(QStringLiteral("Command_my_id_select"));
    Twips::setGeometry(Command_my_id_select, 6360, 720, 1095, 375);
    connect(Combo_shoptype, &QComboBox::activated, this, [this] { Combo_shoptype_Click(); });
    connect(Command_my_id_select, &QPushButton::clicked, this, [this] { Command_my_id_select_Click(); });
    // Hidden until `ask` positions and shows it.
    hide();
}

void Picture_my_id_select::paintEvent(QPaintEvent *)
{
    // The panel's picture: the prompt, a caption over each list and the hint.
    QPainter p(this);
    p.fillRect(rect(), QColor(0xfd, 0xf6, 0xe3));
    p.setPen(QColor(0xe0, 0x9a, 0x3c));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(0x8a, 0x3d, 0x00));
    p.drawText(QRect(Twips::toPx(240), Twips::toPx(90), width() - Twips::toPx(480), Twips::toPx(300)),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("请选择您的ID（登录名或用户名），列表中没有时请直接填写"));
    f.setBold(false);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QRect(Twips::toPx(660), Twips::toPx(480), Twips::toPx(1200), Twips::toPx(270)),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("店铺类型"));
    p.drawText(QRect(Twips::toPx(1980), Twips::toPx(480), Twips::toPx(3915), Twips::toPx(270)),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("您的ID、登录名或用户名"));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(QRect(Twips::toPx(660), Twips::toPx(1200), Twips::toPx(7000), Twips::toPx(270)),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("提示：点击列表右边的箭头可以打开列表"));
}

QString Picture_my_id_select::pageId() const
{
    // Empty until `ask` has set the Tag.
    return Command_my_id_select->property("Tag").toString();
}

QString Picture_my_id_select::ask(const QString &pageId)
{
    Command_my_id_select->setProperty("Tag", pageId);
    const qsizetype colon = pageId.indexOf(u':');
    // Only the text before the first colon counts, so "京东:abc" gives "京东" and an identifier
    // without a colon gives "其他".
    const QString shop = colon >= 0 ? pageId.left(colon) : QStringLiteral("其他");
    Combo_shoptype->clear();
    Combo_shoptype->addItems(shopTypes());
    // "其他" and unlisted shops both land on index 8 with the edit text "其他". For "京东" the index is
    // 5.
    const bool known = shopTypes().indexOf(shop) >= 0 && shop != u"其他";
    Combo_shoptype->setCurrentIndex(known ? static_cast<int>(shopTypes().indexOf(shop)) : 8);
    Combo_shoptype->setEditText(known ? shop : QStringLiteral("其他"));
    Combo_fjr->clear();
    for (const SenderTable::Row &row : m_senders.rows) {
        const QString &key = row[0];
        // A substring test, so a key matches wherever the shop text appears in it.
        if (!key.contains(Combo_shoptype->currentText()))
            continue;
        const qsizetype c = key.indexOf(u':');
        // "京东:shopA" offers "shopA"; a key without a colon is offered whole.
        Combo_fjr->addItem(c >= 0 ? key.mid(c + 1) : key);
    }
    // The ID box starts blank, so "确认" refuses until the user picks or types an account.
    Combo_fjr->setEditText(QString());
    Twips::setGeometry(this, 3900, 2460, 8115, 1755);
    show();
    raise();
    // Window events go on meanwhile: "确认" hides the panel. A main window that went away ends
    // the wait as well.
    while (!isHidden() && parentWidget() && parentWidget()->isVisible())
        Delay(0.5);
    hide();
    // Without a confirmation this is whatever the shared string held before, unchanged.
    return m_myIdSelect;
}

void Picture_my_id_select::Combo_shoptype_Click()
{
    trap("5", [&] {
        Combo_fjr->clear();
        // With no sender rows the list stays empty and the error goes to trap "5".
        if (m_senders.rows.isEmpty())
            throw VbError::subscript();
        const QString shop = Combo_shoptype->currentText();
        for (const SenderTable::Row &row : m_senders.rows) {
            const QString &key = row[0];
            const qsizetype c = key.indexOf(u':');
            // Unlike `ask`, keys without a colon are not offered here.
            if (key.contains(shop) && c >= 0)
                Combo_fjr->addItem(key.mid(c + 1));
        }
    });
}

void Picture_my_id_select::Command_my_id_select_Click()
{
    trap("16", [&] {
        const QString id = Vb::Trim(Combo_fjr->currentText());
        // The panel stays open, so `ask` keeps waiting.
        if (id.isEmpty()) {
            m_shell.msgBox(QStringLiteral("您的ID不能空，可以手动填!"), MsgBoxStyle::Information, QStringLiteral("提示"));
            return;
        }
        // Uses the combo's current text, which may be typed, not only a listed type.
        m_myIdSelect = Combo_shoptype->currentText() + u':' + id;
        // Hiding is what releases the loop in `ask`.
        hide();
    });
}
