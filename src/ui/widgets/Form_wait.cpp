/*
 * A small frameless tool window that stays on top, with a caption and an animation read from the
 * program folder, centred over its owner each time it is shown. ensureAnimation copies the
 * built-in animation from the resources into that folder when it is missing. The constructor looks
 * for the file once, so it must be in place before the window is made, or the window shows only an
 * ellipsis. The animation runs only while the window is visible.
 */
#include "ui/widgets/Form_wait.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/WholeFile.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>

Form_wait::Form_wait(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form_wait"));
    // Showing it does not take the focus from the window that runs the long operation.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("QWidget#Form_wait { background: white; border: 2px solid #2d6cb5; }"));
    setAttribute(Qt::WA_StyledBackground);
    Twips::setGeometry(this, 0, 0, 1395, 1515);
    WebBrowser1 = new QLabel(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAlignment(Qt::AlignCenter);
    Twips::setGeometry(WebBrowser1, 240, 150, 915, 915);
    Label1 = new QLabel(QStringLiteral("正在操作..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Twips::setGeometry(Label1, 0, 1110, 1395, 300);
    Form_wait_Load();
}

static void initAppResources()
{
    Q_INIT_RESOURCE(ui);
}

void Form_wait::ensureAnimation()
{
    initAppResources();
    ProgramFolder::ensureFolders();
    const QString path = ProgramFolder::file(QStringLiteral("ad/ss.gif"));
    // An existing file is kept as it is and is never overwritten from the resources.
    if (QFileInfo::exists(path))
        return;
    QFile src(QStringLiteral(":/vqpo/ad/ss.gif"));
    if (!src.open(QIODevice::ReadOnly))
        return;
    // A picture that cannot be written whole (a full disk) is not there: the next start writes it.
    if (WriteFailure why; !WholeFile::write(path, src.readAll(), &why)) {
        const VbError e = why.error();
        Err_Log(QStringLiteral("Form_wait"), e.number(), e.description());
    }
}

void Form_wait::Form_wait_Load()
{
    const QString path = ProgramFolder::file(QStringLiteral("ad/ss.gif"));
    if (!QFileInfo::exists(path)) {
        // What the browser control showed for a missing file: nothing to animate.
        WebBrowser1->setText(QStringLiteral("…"));
        return;
    }
    m_movie = new QMovie(path, QByteArray(), this);
    WebBrowser1->setMovie(m_movie);
}

void Form_wait::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (QWidget *owner = parentWidget()) {
        const QRect g = owner->geometry();
        // Puts its own centre on the centre of the owner's geometry; for a top-level owner both
        // are in screen coordinates.
        move(g.center() - rect().center());
    }
    if (m_movie)
        m_movie->start();
}

void Form_wait::hideEvent(QHideEvent *e)
{
    if (m_movie)
        m_movie->stop();
    QWidget::hideEvent(e);
}
