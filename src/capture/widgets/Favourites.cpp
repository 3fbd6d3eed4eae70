/*
 * Keeps the favourites panel of the built-in browser. Label rows 24 to 33 hold the kept pages,
 * each with its title as the label text and its link in the "Tag" property, and are loaded from
 * and written back to the favourites file together with the check-box option. Mouse events on the
 * panel's labels reach eventFilter, which uses the click tracker to turn them into
 * Label_ie_MouseMove and Label_ie_Click. Hovering a row remembers it in the Tag of label 7, so the
 * delete command (7) and the edit command (8) know which row they act on. Adding and editing go
 * through the Form_IE_Favorite editor, made on first use; its save request reaches
 * Command_save_Click, which calls IE_save to write the file and reload the rows through IE_F_ZDY.
 */
#include "capture/widgets/Favourites.h"

#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/CaptureHost.h"
#include "capture/FavouritesFile.h"
#include "capture/widgets/Form_IE_Favorite.h"
#include "common/ErrLog.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/WholeFile.h"
#include "orders/OrderListAccess.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Dynamic property holding a row's link on kept rows, and the remembered row number on label 7.
const char *kFavTag = "Tag";
// Dynamic property marking the labels that eventFilter serves; it holds each label's Label_ie
// index.
const char *kFavIndex = "ieIndex";
// Rows 24 to 33 are the ten kept-page rows, and every load, save and add is bounded by this range.
constexpr int FirstKept = 24;
constexpr int LastKept = 33;
const QString kFavTitle = QStringLiteral("Velto打单");

QString tagOf(const QLabel *l)
{
    return l->property(kFavTag).toString();
}

} // namespace

Favourites::Favourites(MainShell &shell, CaptureHost &host, BrowserPanes &panes, BrowserTabs &tabs,
                       QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_panes(panes)
    , m_tabs(tabs)
{
    // Labels 0, 2, 3 and 9 get no index and no filter, so eventFilter passes their events on
    // untouched, and labels from 34 up are not registered here.
    for (int i = 0; i <= LastKept; ++i) {
        if (i == 0 || i == 2 || i == 3 || i == 9)
            continue;
        m_panes.Label_ie[i]->setProperty(kFavIndex, i);
        m_panes.Label_ie[i]->installEventFilter(this);
    }
    // The browser button's caption lies on the button: its clicks are the button's.
    for (int i : {4, 5, 6})
        m_panes.Label_ie[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    // clicked is emitted only by the user and not by setChecked, so loading the option in IE_F_ZDY
    // does not trigger another save.
    connect(m_panes.Check_ie, &QCheckBox::clicked, this, [this] { Check_ie_Click(); });
}

Favourites::~Favourites()
{
    // The editor is parented to the main window rather than to this object, so it would outlive
    // Favourites without this delete; the QPointer is null if the window has already destroyed it.
    delete m_editor.data();
}

Form_IE_Favorite *Favourites::editor()
{
    if (!m_editor) {
        // Made only on the first call; later calls reuse it, so the connections below are made
        // only once.
        m_editor = new Form_IE_Favorite(m_shell.mainWindow());
        connect(m_editor, &Form_IE_Favorite::saveRequested, this, &Favourites::Command_save_Click);
        connect(m_editor, &Form_IE_Favorite::closedByFrame, this, [this] { m_shell.showMainWindow(); });
    }
    return m_editor;
}

int Favourites::rememberedRow() const
{
    // An empty or non-numeric Tag gives 0, and every caller's 24..33 range check rejects that.
    return tagOf(m_panes.Label_ie[7]).toInt();
}

void Favourites::remember(int index)
{
    m_panes.Label_ie[7]->setProperty(kFavTag, QString::number(index));
}

// ---- the file ------------------------------------------------------------------------------

void Favourites::IE_F_ZDY()
{
    trap("IE_F_ZDY", [&] {
        QWidget *panel = m_panes.Picture_www[3];
        // The panel's height starts just below label 17 and grows with each loaded row below that.
        Twips::setHeight(panel, Twips::top(m_panes.Label_ie[17]) + 795);
        const QString path = FavouritesFile::path();
        // Without a file the rows keep their current contents and are not cleared.
        if (!QFile::exists(path))
            return;
        const FavouritesFile::Contents c = FavouritesFile::parse(TextFile::readLines(path).join(QString()));
        // All ten rows are cleared first, so rows beyond the number of pages in the file end up
        // empty.
        for (int i = FirstKept; i <= LastKept; ++i) {
            m_panes.Label_ie[i]->clear();
            m_panes.Label_ie[i]->setProperty(kFavTag, QString());
        }
        if (c.option)
            m_panes.Check_ie->setChecked(*c.option);
        // Pages fill rows upward from 24 in file order. For example, three pages fill rows 24, 25
        // and 26, and the panel ends 795 twips below the top of row 26.
        for (int k = 0; k < c.pages.size(); ++k) {
            QLabel *row = m_panes.Label_ie[FirstKept + k];
            row->setText(c.pages.at(k).title);
            row->setProperty(kFavTag, c.pages.at(k).link);
            Twips::setHeight(panel, Twips::top(row) + 795);
        }
        // Thrown only after the readable pages are shown, so a damaged file still shows whatever
        // could be parsed.
        if (c.damaged)
            throw VbError(VbErr::InvalidCall, QStringLiteral("收藏夹文件已损坏：") + path);
    });
}

bool Favourites::IE_save()
{
    // Every save is the user's: a full disk is told.
    const DiskFullNotice diskFull = diskFullNotice(m_shell);
    return trap("IE_save", [&] {
        QVector<FavouritesFile::Page> pages;
        for (int i = FirstKept; i <= LastKept; ++i) {
            const QLabel *row = m_panes.Label_ie[i];
            // Rows that lack a title or a link are left out, so the written file packs the kept
            // pages together, and the reload afterwards shifts later rows up.
            if (!row->text().isEmpty() && !tagOf(row).isEmpty())
                pages.push_back({row->text(), tagOf(row)});
        }
        const QString path = FavouritesFile::path();
        if (WriteFailure why; !TextFile::writeOneLine(path, FavouritesFile::line(m_panes.Check_ie->isChecked(), pages), &why)) {
            // The file stays as it was, and so do the panel and the option: they show it again
            // (the editor stays open with its text).
            IE_F_ZDY();
            throw why.error();
        }
        // On success the reload shows the packed rows, and the editor is hidden only if it was
        // ever made.
        IE_F_ZDY();
        if (m_editor)
            m_editor->hide();
        m_shell.showMainWindow();
    });
}

void Favourites::Check_ie_Click()
{
    IE_save();
}

// ---- clicks and hover ------------------------------------------------------------------------

void Favourites::Label_ie_Click(int index)
{
    trap("Label_ie_Click", [&] {
        // Indices outside 0..51 are ignored.
        QLabel *l = (index >= 0 && index < 52) ? m_panes.Label_ie[index] : nullptr;
        if (!l)
            return;
        if (index == 4 || index == 5) {
            // The browser button reopens the entry last used.
            const int last = Vb::CInt(Vb::Val(m_shell.softSetFlags().value(0)));
            // Indices 4 and 5 are refused as targets so the button cannot call itself without end;
            // any other stored index is handled as a click on that label.
            if (last != 4 && last != 5)
                Label_ie_Click(last);
            return;
        }
        if (index >= 34 && index <= 51) {
            m_tabs.tabLabelClick(index);
            return;
        }
        // After the tab-label check this covers rows 12 to 33, which open their page.
        if (index >= 12) {
            // A kept row without a page does nothing.
            if (l->text().isEmpty() || tagOf(l).isEmpty())
                return;
            openEntry(index);
            return;
        }
        switch (index) {
        case 11: {
            // Keeping the current page only works while the browser pane is shown, because both
            // the title and the link come from that pane.
            if (!m_panes.Picture_www[2]->isVisible())
                return;
            Form_IE_Favorite *f = editor();
            const QString line = m_panes.Label_ie[0]->text();
            // The title is the text of label 0 up to its first space: "Title rest" gives "Title",
            // and text without a space is used whole.
            const qsizetype blank = line.indexOf(u' ');
            f->Text_title->setText(blank >= 0 ? line.left(blank) : line);
            f->Text_link->setText(m_panes.Combo_ie->currentText());
            // An empty edited row puts the editor in add mode, so Command_save_Click looks for a
            // free row.
            f->setEditedRow(QString());
            f->show();
            m_shell.hideMainWindow();
            return;
        }
        case 1:
            m_panes.Picture_www[3]->hide();
            return;
        case 7: {
            const int answer = m_shell.msgBox(QStringLiteral("确定要删除吗?"),
                                              MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation,
                                              QStringLiteral("Velto打单-提醒"));
            if (answer != MsgBoxAnswer::Yes)
                return;
            const int row = rememberedRow();
            // A remembered preset row (12 to 23), or no remembered row, fails this check, so only
            // kept rows can be deleted.
            if (row < FirstKept || row > LastKept)
                return;
            m_panes.Label_ie[row]->clear();
            m_panes.Label_ie[row]->setProperty(kFavTag, QString());
            // The save packs the rows: with pages in rows 24 to 28, deleting row 26 moves the
            // pages of rows 27 and 28 up to rows 26 and 27.
            IE_save();
            // The hover marker moves to the row above, and that row becomes the remembered one.
            // After deleting row 24 this is row 23, which the range check rejects until a kept row
            // is hovered again.
            Twips::setTop(m_panes.Label_ie[10], Twips::top(m_panes.Label_ie[row - 1]));
            remember(row - 1);
            m_panes.Label_ie[7]->hide();
            m_panes.Label_ie[8]->hide();
            return;
        }
        case 8: {
            const int row = rememberedRow();
            if (row < FirstKept || row > LastKept)
                return;
            Form_IE_Favorite *f = editor();
            // Edit mode: the row number travels in the editor's title Tag to Command_save_Click.
            f->setEditedRow(QString::number(row));
            f->Text_title->setText(m_panes.Label_ie[row]->text());
            f->Text_link->setText(tagOf(m_panes.Label_ie[row]));
            f->show();
            m_shell.hideMainWindow();
            return;
        }
        default:
            return;
        }
    });
}

void Favourites::openEntry(int index)
{
    QLabel *entry = m_panes.Label_ie[index];
    m_host.showBrowserButton();
    QStringList &flags = m_shell.softSetFlags();
    if (flags.isEmpty())
        flags << QString();
    // Storing the index makes it the entry that the browser button (indices 4 and 5) reopens, and
    // it is saved at once.
    flags[0] = QString::number(index);
    m_shell.SoftSet_Save();
    m_shell.switchView(0);
    const QString caption = entry->text();
    // The browser button shows the caption's first two characters, one per line, so "ABCD" becomes
    // "A" above "B".
    const QString twoLines = Vb::Mid(caption, 1, 1) + u'\n' + Vb::Mid(caption, 2, 1);
    for (int i : {4, 5, 6})
        m_panes.Label_ie[i]->setText(twoLines);
    m_panes.Picture_www[3]->hide();
    m_host.orderList().setFilterBarVisible(false);
    m_panes.Picture_www[2]->show();
    m_panes.Picture_www[2]->raise();
    m_panes.Combo_ie->setEditText(tagOf(entry));
    // Navigates to the combo's current text, which the line above has just set to the entry's
    // link.
    m_tabs.navigateCurrent(m_panes.Combo_ie->currentText());
}

void Favourites::Label_ie_MouseMove(int index)
{
    trap("Label_ie_MouseMove", [&] {
        // Empty labels get no hover effect.
        if (index < 0 || index >= 52 || m_panes.Label_ie[index]->text().isEmpty())
            return;
        if (index >= 34 && index <= 51) {
            m_tabs.tabLabelMouseMove(index);
            return;
        }
        if (index < 12)
            return;
        // The marker, label 10, follows the hovered row, and the row is remembered for the delete
        // and edit commands.
        const int top = Twips::top(m_panes.Label_ie[index]);
        Twips::setTop(m_panes.Label_ie[10], top);
        remember(index);
        // Rows 12 to 23 are remembered but show no delete or edit command.
        if (index <= 23) {
            m_panes.Label_ie[7]->hide();
            m_panes.Label_ie[8]->hide();
            return;
        }
        for (int i : {7, 8}) {
            Twips::setTop(m_panes.Label_ie[i], top);
            m_panes.Label_ie[i]->show();
        }
    });
}

void Favourites::Command_save_Click()
{
    trap("Command_save_Click", [&] {
        Form_IE_Favorite *f = editor();
        if (Vb::Trim(f->Text_title->text()).isEmpty()) {
            m_shell.msgBox(QStringLiteral("标题不能空！"), MsgBoxStyle::Critical, kFavTitle);
            return;
        }
        if (Vb::Trim(f->Text_link->text()).isEmpty()) {
            m_shell.msgBox(QStringLiteral("链接不能空！"), MsgBoxStyle::Critical, kFavTitle);
            return;
        }
        // The box itself is cut to 14 characters before trimming, so the editor shows exactly what
        // is stored.
        f->Text_title->setText(Vb::Left(f->Text_title->text(), 14));
        const QString title = Vb::Trim(f->Text_title->text());
        const QString link = Vb::Trim(f->Text_link->text());
        const QString edited = f->editedRow();
        if (!edited.isEmpty()) {
            const int row = edited.toInt();
            // An edited row outside 24..33 changes no row, but the file is still saved.
            if (row >= FirstKept && row <= LastKept) {
                m_panes.Label_ie[row]->setText(title);
                m_panes.Label_ie[row]->setProperty(kFavTag, link);
            }
            // Still the same row's edit when the save failed.
            if (IE_save())
                f->setEditedRow(QString());
            return;
        }
        // Add mode takes the first row with neither a title nor a link; a half-filled row counts
        // as used.
        for (int i = FirstKept; i <= LastKept; ++i) {
            QLabel *row = m_panes.Label_ie[i];
            if (row->text().isEmpty() && tagOf(row).isEmpty()) {
                row->setText(title);
                row->setProperty(kFavTag, link);
                IE_save();
                return;
            }
        }
        m_shell.msgBox(QStringLiteral("最多收藏10个！请删除没有的，再收藏！"), MsgBoxStyle::Critical, kFavTitle);
    });
}

bool Favourites::eventFilter(QObject *watched, QEvent *event)
{
    const QVariant v = watched->property(kFavIndex);
    // Only labels registered in the constructor carry the index; all other watched objects get the
    // default handling.
    if (!v.isValid())
        return QObject::eventFilter(watched, event);
    const int index = v.toInt();
    bool consumed = false;
    // The tracker decides from the raw event whether it is a hover move or a completed click, and
    // whether the event is swallowed.
    const ClickTracker::Event e = m_clicks.feed(static_cast<QWidget *>(watched), event, index, &consumed);
    if (e == ClickTracker::Event::Move)
        Label_ie_MouseMove(index);
    else if (e == ClickTracker::Event::Click)
        Label_ie_Click(index);
    return consumed || QObject::eventFilter(watched, event);
}
