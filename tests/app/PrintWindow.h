#pragma once

// What the print tests on the real main window share: the sample courier's template in the
// program folder, orders of that courier, the messages shown, and where a printed word must
// stand.
#include "common/Recordset.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "orders/widgets/OrderRowPanel.h"
#include "printing/PdfText.h"
#include "printing/TestQueues.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "ui/MsgBoxStyle.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <cmath>
#include <memory>

class PrintWindowCase
{
public:
    // Once per test program: the user's CUPS settings and runtime folder of its own.
    void initCase()
    {
        VQPO_NEED_PRINT_TOOLS();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        TestQueues::isolateUserSettings();
    }

    // Before each test: a fresh program folder, messages recorded (answered OK).
    void begin()
    {
        fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::TitleStylePrompt,
                                                 MainWindowFixture::Areas::Missing);
    }

    void end() { fx.reset(); }

    // The sample template of 木棉速递 and n orders of that courier (newest last), each with a
    // buyer name 买家<i> and, when asked, a first telephone 1380000<i as 4 digits>.
    static void addOrders(int n, bool phones = false)
    {
        QDir().mkpath(TemplateFiles::folderPath());
        const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/101");
        for (const QString &e : {TemplateFiles::ItemExtension, TemplateFiles::PictureExtension})
            QFile::copy(board + e + QStringLiteral(".txt"), TemplateFiles::filePath(QStringLiteral("木棉速递"), e));
        if (!Database::open())
            return;
        for (int i = 1; i <= n; ++i) {
            Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, delivery, "
                                             "buy_phone1) values (?, ?, ?, ?, ?, ?)"),
                              {QStringLiteral("淘宝:小店"), QStringLiteral("淘宝:%1").arg(i), i,
                               QStringLiteral("买家%1").arg(i), QStringLiteral("木棉速递"),
                               phones ? QVariant(QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')))
                                      : QVariant()});
        }
        Database::close();
    }

    // Whether a printed word stands where the slot's label with its text puts it on paper: the
    // run's offsets subtracted (up, left in twips) and the vertical scale applied from the
    // paper's origin, within a point.
    static bool printedWhereSlotSays(const PdfText::Word &word, const WaybillSlot &slot, int up, int left, double scale)
    {
        const SlotLabel *label = nullptr;
        for (const SlotLabel &l : slot.Print_Label)
            if (l.Visible && l.Caption == word.text)
                label = &l;
        if (!label)
            return false;
        const double origin = -7200 / 25.4;
        const double x = (std::nearbyint(origin + label->Left - left) - origin) / 20;
        const double y = (std::nearbyint(origin + label->Top - up) * scale - origin) / 20;
        if (std::abs(word.xMin - x) < 1.0 && std::abs(word.yMin - y) < 1.0)
            return true;
        qWarning("%s at %g, %g, expected %g, %g", qPrintable(word.text), word.xMin, word.yMin, x, y);
        return false;
    }

    // A sample template of the stand-in server (101 木棉速递, 102 青禾快运) under its courier name.
    static void installSample(const QString &id, const QString &courier)
    {
        QDir().mkpath(TemplateFiles::folderPath());
        const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/") + id;
        for (const QString &e : {TemplateFiles::ItemExtension, TemplateFiles::PictureExtension,
                                 TemplateFiles::CustomExtension})
            QFile::copy(board + e + QStringLiteral(".txt"), TemplateFiles::filePath(courier, e));
    }

    // Clicks a control where it stands on the screen: the widget under its centre takes the
    // click, so that a panel lying over the control would take it instead (and the click fails).
    static bool clickAtItsPlace(QWidget *control)
    {
        QWidget *top = control->window();
        const QPoint at = control->mapTo(top, control->rect().center());
        QWidget *under = top->childAt(at);
        if (under != control && !control->isAncestorOf(under)) {
            qWarning("%s is covered by %s", qPrintable(control->objectName()),
                     under ? qPrintable(under->objectName()) : "nothing");
            return false;
        }
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, at));
        return true;
    }

    // Whether a label shows its whole text inside its panel: the text fits the label's width
    // (wrapped lines included; a wrapped line as wide as the label at most, a word too long for it
    // broken inside) and the label lies inside the panel.
    static bool showsWhole(const QLabel *label)
    {
        const QWidget *panel = label->parentWidget();
        int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        const bool fits = label->wordWrap() || label->sizeHint().width() <= label->width();
        if (label->wordWrap()) {
            // Every line within the width: a word too long for a line takes more lines.
            QTextLayout layout(label->text(), label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            qreal height = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(label->contentsRect().width());
                height += line.height();
            }
            layout.endLayout();
            needed = std::max(needed, static_cast<int>(std::ceil(height)));
        }
        return fits && needed <= label->height() && panel->rect().contains(label->geometry());
    }

    std::unique_ptr<MainWindowFixture> fx;

private:
    QTemporaryDir m_runtime;
};

// Every tick box on view shows whether its order is chosen (`Select_ids`).
inline bool ticksShowTheChosen(OrderList *list)
{
    for (int i = 0; i < OrderListAccess::Rows; ++i) {
        const OrderRowPanel *r = list->display().row(i);
        if (r->tag().isEmpty() || r->Check_select->isHidden())
            continue;
        const bool chosen = list->state().Select_ids.split(u'|').contains(r->tag());
        if (r->Check_select->isChecked() != chosen) {
            qWarning("row %d (order %s) against %s", i, qPrintable(r->tag()), qPrintable(list->state().Select_ids));
            return false;
        }
    }
    return true;
}
