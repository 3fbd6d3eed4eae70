#include "orders/widgets/OrderRowPanel.h"

#include "common/Vb.h"
#include "orders/OrderRecord.h"
#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/FontResolver.h"
#include "ui/TextMeasurer.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/CustomItems.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

const std::array<const char *, OrderRowValues::CellCount> OrderRowValues::cellNames = {
    "Text_Me_id",      "Text_order_sign", "Text_buy_id",      "Text_buy_ly",  "Text_seller_mem", "Text_buy_name",
    "Text_buy_phone1", "Text_buy_phone2", "Text_buy_zipcode", "Text_kd_code", "Text_delivery",   "Text_buy_sheng",
    "Text_buy_shi",    "Text_buy_xian",   "Text_buy_address", "Text_end",     "Text_buy_goods",  "Text_buy_njpm",
};

const std::array<const char *, OrderRowValues::CellCount> OrderRowValues::cellColumns = {
    "my_id",           "order_sign",       "buy_id",      "buy_ly",     "seller_mem", "buy_name",
    "buy_phone1",      "buy_phone2",       "buy_zipcode", "wuliu_code", "delivery",   "buy_address_sheng",
    "buy_address_shi", "buy_address_xian", "buy_address", "buy_end",    "buy_goods",  "buy_njpm",
};

namespace {

int cellIndex(const char *name)
{
    for (int k = 0; k < OrderRowValues::CellCount; ++k) {
        if (qstrcmp(OrderRowValues::cellNames[k], name) == 0)
            return k;
    }
    return -1;
}

// Where the cells of a data row sit (twips), with the titles drawn before them.
struct CellPlace
{
    const char *name;
    int left, top, width;
    const char *title;
    int titleLeft;
};

constexpr int LineTwips = 300;
// Between the right end of a cell and the row's.
constexpr int CellMargin = 60;
// Row A holds what the in-place editors leave alone (seller, order mark, courier) and the row
// buttons; the edited fields start below the edit panel's top (row top + 429).
constexpr int RowA = 90, RowB = 450, RowC = 780, RowD = 1110, RowE = 1440, RowF = 1770;

const CellPlace cellPlaces[] = {
    {"Text_Me_id", 1950, RowA, 2400, "我的ID:", 1200},     {"Text_order_sign", 5550, RowA, 2700, "订单标志:", 4500},
    {"Text_delivery", 9000, RowA, 1500, "快递:", 8400},    {"Text_buy_name", 1800, RowB, 1500, "姓名:", 1200},
    {"Text_buy_phone1", 4050, RowB, 1800, "电话1:", 3450}, {"Text_buy_phone2", 6600, RowB, 1800, "电话2:", 6000},
    {"Text_buy_zipcode", 9150, RowB, 1050, "邮编:", 8550}, {"Text_kd_code", 10950, RowB, 2700, "单号:", 10350},
    {"Text_buy_sheng", 1800, RowC, 1200, "地址:", 1200},   {"Text_buy_shi", 3060, RowC, 1200, nullptr, 0},
    {"Text_buy_xian", 4320, RowC, 1200, nullptr, 0},       {"Text_buy_address", 5580, RowC, 5400, nullptr, 0},
    {"Text_end", 11850, RowC, 2400, "终到地:", 11100},     {"Text_buy_id", 1950, RowD, 2250, "买家ID:", 1200},
    {"Text_buy_ly", 4950, RowD, 4500, "留言:", 4350},      {"Text_seller_mem", 10200, RowD, 4200, "备注:", 9600},
    {"Text_buy_njpm", 3600, RowE, 10800, nullptr, 0},      {"Text_buy_goods", 1800, RowF, 12600, "商品:", 1200},
};

QLabel *plainLabel(QWidget *parent, const QString &name)
{
    auto *l = new ElidedLabel(QString(), parent); // a value shows as stored, markup included
    l->setObjectName(name);
    return l;
}

// The cells that hold several lines: their height follows their text.
bool multiLine(const char *name)
{
    return qstrcmp(name, "Text_buy_goods") == 0 || qstrcmp(name, "Text_buy_ly") == 0 ||
           qstrcmp(name, "Text_seller_mem") == 0;
}

// The height (twips) a cell's text takes in its font: the measured lines, and never less than
// the screen draws them, nor one line.
int textHeight(const QLabel *cell)
{
    const QString text = cell->text();
    const auto lines = static_cast<int>(TextMeasurer::lines(text).size());
    const int measured = static_cast<int>(std::ceil(TextMeasurer::of(cell->font()).size(text).height()));
    const int drawn = Twips::fromPx(lines * cell->fontMetrics().lineSpacing());
    return std::max({LineTwips, measured, drawn});
}

} // namespace

const QString &OrderRowValues::cell(const char *name) const
{
    static const QString none;
    const int k = cellIndex(name);
    return k < 0 ? none : cells[k];
}

namespace {

// A state column as the marks read it; Null or a non-number is none of the named states.
int stateOf(const QVariant &v)
{
    bool ok = false;
    const int n = v.isNull() ? -1 : v.toInt(&ok);
    return ok ? n : -1;
}

} // namespace

OrderRowPanel::OrderRowPanel(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    setObjectName(arrayName("Picture_edit", index));
    setBack(this, Qt::white);

    Check_select = new QCheckBox(this);
    Check_select->setObjectName(arrayName("Check_select", index));
    Check_select->setProperty("Tag", QString());

    auto *hbFrame = new QWidget(this);
    hbFrame->setObjectName(arrayName("Picture_hb", index));
    Twips::setGeometry(hbFrame, 60, 480, 660, 300);
    Picture_hb_pic = new QLabel(hbFrame);
    Picture_hb_pic->setObjectName(arrayName("Picture_hb_pic", index));
    // One strip: blank on its left, the merge mark on its right; Left -570 shows the mark.
    QPixmap strip(Twips::toPx(1230), Twips::toPx(300));
    strip.fill(Qt::transparent);
    {
        QPainter p(&strip);
        p.setPen(QColor(0xCC, 0x33, 0x00));
        p.drawRect(Twips::toPx(600), 1, Twips::toPx(600), strip.height() - 3);
        p.drawText(QRect(Twips::toPx(600), 0, Twips::toPx(630), strip.height()), Qt::AlignCenter,
                   QStringLiteral("合并"));
    }
    Picture_hb_pic->setPixmap(strip);
    Twips::setGeometry(Picture_hb_pic, 90, 0, 1230, 300);

    Shape_kd = plainLabel(this, arrayName("Shape_kd", index));
    Shape_kd->setAutoFillBackground(true);
    Shape_kd->setToolTip(OrderRecord::kdMarkTip());
    Twips::setGeometry(Shape_kd, 120, 900, 300, 240);
    Shape_fh = plainLabel(this, arrayName("Shape_fh", index));
    Shape_fh->setAutoFillBackground(true);
    Twips::setGeometry(Shape_fh, 480, 900, 300, 240);

    // Chinese text in a Chinese face: the lines measure as they draw (a Latin face would leave
    // the glyphs to a taller fallback face).
    QFont cjk = font();
    const QString face = FontResolver::family(QStringLiteral("宋体"));
    if (!face.isEmpty())
        cjk.setFamily(face);
    for (int k = 0; k < OrderRowValues::CellCount; ++k) {
        cells[k] = plainLabel(this, arrayName(OrderRowValues::cellNames[k], index));
        cells[k]->setFont(cjk);
    }

    Label_buy_njpm = plainLabel(this, arrayName("Label_buy_njpm", index));
    Label_buy_njpm->setText(QStringLiteral("内件品名[点此填]："));
    Label_buy_njpm->setStyleSheet(QStringLiteral("color: #008000"));

    Picture_item_menu_p = new QWidget(this);
    Picture_item_menu_p->setObjectName(arrayName("Picture_item_menu_p", index));

    Print_Picture = new SlotView(index, this);

    Twips::setGeometry(this, 0, 150, 15000, 2400);
    placeChildren();
    hide();
}

QLabel *OrderRowPanel::cell(const char *name) const
{
    const int k = cellIndex(name);
    return k < 0 ? nullptr : cells[k];
}

QString OrderRowPanel::tag() const
{
    return Check_select->property("Tag").toString();
}

void OrderRowPanel::setTag(const QString &id)
{
    Check_select->setProperty("Tag", id);
}

int OrderRowPanel::top() const
{
    return Twips::top(this);
}

int OrderRowPanel::left() const
{
    return Twips::left(this);
}

int OrderRowPanel::widthTwips() const
{
    return Twips::width(this);
}

int OrderRowPanel::heightTwips() const
{
    return Twips::height(this);
}

void OrderRowPanel::setTop(int twips)
{
    Twips::setTop(this, twips);
}

void OrderRowPanel::setLeft(int twips)
{
    Twips::setLeft(this, twips);
}

void OrderRowPanel::setWidthTwips(int twips)
{
    Twips::setWidth(this, twips);
}

void OrderRowPanel::setHeightTwips(int twips)
{
    Twips::setHeight(this, twips);
}

void OrderRowPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren(); // the button strip keeps to the right edge
}

void OrderRowPanel::placeChildren()
{
    Twips::setGeometry(Check_select, 120, 120, 300, 300);
    // The message and the remark take the height of their lines; what lies below them moves
    // down by as much.
    m_shift = 0;
    for (const char *name : {"Text_buy_ly", "Text_seller_mem"})
        m_shift = std::max(m_shift, textHeight(cell(name)) - LineTwips);
    // Whole pixels, so that what lies over the moved cells lands on them exactly.
    m_shift = (m_shift + Twips::PerPixel - 1) / Twips::PerPixel * Twips::PerPixel;
    for (const CellPlace &c : cellPlaces) {
        QLabel *l = cell(c.name);
        const int top = c.top + (c.top > RowD ? m_shift : 0);
        const int height = multiLine(c.name) ? textHeight(l) : LineTwips;
        l->setAlignment(Qt::AlignLeft | (height > LineTwips ? Qt::AlignTop : Qt::AlignVCenter));
        // The widest cells end where the row does when it is narrower than their design (the
        // window's default width): their text, and the editors placed over them, stay on it.
        const int width = std::max(LineTwips, std::min(c.width, widthTwips() - CellMargin - c.left));
        Twips::setGeometry(l, c.left, top, width, height);
    }
    Twips::setGeometry(Label_buy_njpm, 1200, RowE + m_shift, 2400, LineTwips);
    Twips::setGeometry(Picture_item_menu_p, std::max(0, widthTwips() - MenuStripWidth), RowA, MenuStripWidth, 240);
}

void OrderRowPanel::fill(const OrderRowValues &v, bool chosen)
{
    setTag(v.id);
    Check_select->setChecked(chosen);
    Check_select->show();
    Shape_kd->show();
    Shape_fh->show();
    if (v.dj_type > 0) {
        setMergeMarkLeft(-570);
        Picture_hb_pic->setToolTip(QStringLiteral("点击拆分订单"));
    } else {
        setMergeMarkLeft(90);
        Picture_hb_pic->setToolTip(QString());
    }
    for (int k = 0; k < OrderRowValues::CellCount; ++k) {
        // A one-line value too long for its cell ends in "…" and shows whole as the tooltip.
        if (multiLine(OrderRowValues::cellNames[k]))
            cells[k]->setText(v.cells[k]);
        else
            static_cast<ElidedLabel *>(cells[k])->setElidedText(v.cells[k]);
    }
    setMarks(v.kd_sign, v.fh_sign);
    placeChildren();
}

void OrderRowPanel::setMarks(const QVariant &kdSign, const QVariant &fhSign)
{
    QPalette kd = Shape_kd->palette();
    kd.setColor(QPalette::Window, colorFromBgr(OrderRecord::kdMarkColour(stateOf(kdSign))));
    Shape_kd->setPalette(kd);
    QPalette fh = Shape_fh->palette();
    fh.setColor(QPalette::Window, colorFromBgr(OrderRecord::fhMarkColour(stateOf(fhSign))));
    Shape_fh->setPalette(fh);
}

void OrderRowPanel::clearOrder()
{
    setTag(QString());
    Check_select->setChecked(false);
    slot().clearOrder();
}

void OrderRowPanel::setMergeMarkLeft(int twips)
{
    m_mergeLeft = twips;
    Twips::setLeft(Picture_hb_pic, twips);
}

void OrderRowPanel::showAsDataRow()
{
    slot().Visible = false;
    Print_Picture->hide();
    m_dataBackground = true;
    for (QLabel *c : cells)
        c->show();
    Label_buy_njpm->show();
    placeChildren();
    setHeightTwips(goodsBottom() + 300);
    update();
}

void OrderRowPanel::showAsWaybillRow()
{
    m_dataBackground = false;
    Twips::setTop(Print_Picture, 0);
    // The unused custom items' hints as loaded, clear of the texts placed over their place.
    CustomItems::keepHintsClear(slot().Label_zdy, slot().Height);
    Print_Picture->refresh();
    // The form keeps its own size; the row takes its height.
    setHeightTwips(Twips::height(Print_Picture));
    placeForm();
    slot().Visible = true;
    Print_Picture->show();
    hideCells();
    update();
}

int OrderRowPanel::marksRight() const
{
    // A data file's row shows no tick box and no marks.
    if (Check_select->isHidden())
        return 0;
    int right = 0;
    const std::array<const QWidget *, 4> marks{Check_select, Picture_hb_pic->parentWidget(), Shape_kd, Shape_fh};
    for (const QWidget *mark : marks)
        right = std::max(right, Twips::left(mark) + Twips::width(mark));
    return right;
}

void OrderRowPanel::placeForm()
{
    constexpr int Gap = 60;
    const int formWidth = static_cast<int>(std::lround(slot().Width));
    Twips::setLeft(Print_Picture, std::max(marksRight() + Gap, (widthTwips() - formWidth) / 2));
}

void OrderRowPanel::showAsNoteRow(int heightTwips)
{
    m_dataBackground = false;
    slot().Visible = false;
    Print_Picture->hide();
    hideCells();
    setHeightTwips(heightTwips);
    update();
}

void OrderRowPanel::hideCells()
{
    for (QLabel *c : cells)
        c->hide();
    Label_buy_njpm->hide();
    Picture_item_menu_p->hide();
}

void OrderRowPanel::clearFileCaptions()
{
    for (const char *name : {"Text_Me_id", "Text_order_sign", "Text_buy_id", "Text_buy_name", "Text_buy_phone1",
                             "Text_buy_phone2", "Text_buy_zipcode", "Text_kd_code", "Text_delivery", "Text_buy_address",
                             "Text_buy_sheng", "Text_buy_shi", "Text_buy_xian", "Text_end", "Text_buy_goods"})
        cell(name)->clear();
}

int OrderRowPanel::goodsBottom() const
{
    const QLabel *goods = cell("Text_buy_goods");
    return Twips::top(goods) + Twips::height(goods);
}

void OrderRowPanel::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_dataBackground)
        return;
    // The cell titles of the data view.
    QPainter p(this);
    p.setPen(QColor(0x66, 0x66, 0x66));
    for (const CellPlace &c : cellPlaces) {
        if (c.title)
            p.drawText(Twips::rectToPx(c.titleLeft, c.top + (c.top > RowD ? m_shift : 0), c.left - c.titleLeft, LineTwips),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(c.title));
    }
    p.setPen(QColor(0xDD, 0xDD, 0xDD));
    p.drawLine(0, height() - 1, width(), height() - 1);
}
