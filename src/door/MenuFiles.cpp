/*
 * Builds the text of the browser menu entry's two files and writes them, or applies the registry
 * script's one value directly. registryScript and scriptPage each put their lines together through
 * joinLines. write needs the system folder and stores the registry script first, then the script
 * page. import does not read a written script: it works out the page path again from the system
 * folder and stores it as the menu key's default value.
 */
#include "door/MenuFiles.h"

#include "common/RegistryIni.h"
#include "common/TextFile.h"
#include "common/VbError.h"
#include "common/WholeFile.h"

#include <QDir>
#include <QStringList>

namespace {

QString joinLines(const QStringList &lines)
{
    // join puts CR LF only between lines, so one more is added to end the last line; an empty list
    // gives a lone CR LF.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A value in a registry script: backslashes and quotes are escaped with a backslash.
QString registryString(const QString &value)
{
    QString v = value;
    // Backslashes must be escaped before quotes, or the backslash each quote has just gained would
    // be doubled too; C:\dir becomes C:\\dir.
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'"', QStringLiteral("\\\""));
    return v;
}

// Text inside a VBScript string literal: quotes are doubled.
QString vbsString(const QString &value)
{
    QString v = value;
    // a"b becomes a""b, which VBScript reads back as a"b.
    v.replace(u'"', QStringLiteral("\"\""));
    return v;
}

} // namespace

namespace MenuFiles {

QString scriptPagePath(const QString &systemFolder)
{
    return QDir(systemFolder).filePath(ScriptPageName);
}

QString registryScript(const QString &systemFolder)
{
    // The empty second line is the blank line between the header and the key section; "@=" sets
    // the key's default value to the escaped page path in quotes.
    return joinLines({
        QStringLiteral("Windows Registry Editor Version 5.00"),
        QString(),
        QLatin1Char('[') + MenuKey + QLatin1Char(']'),
        QStringLiteral("@=\"") + registryString(scriptPagePath(systemFolder)) + QLatin1Char('"'),
    });
}

QString scriptPage(const QString &launcherFolder, Writer writer)
{
    // The writer changes only two lines: the spelling of the error-trap line and the alert text.
    const bool launcher = writer == Writer::Launcher;
    const QString launcherPath = QDir(launcherFolder).filePath(LauncherName);
    // The JavaScript part copies the page body and collapses the selection. The VBScript part runs
    // the launcher hidden (window style 0) with the page URL after it, and alerts when that run
    // fails. The launcher path goes through vbsString because it sits inside a VBScript string
    // literal.
    return joinLines({
        QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">"),
        QStringLiteral("var parentwin = external.menuArguments;"),
        QStringLiteral("var rng =  parentwin.document.body.createTextRange();"),
        QStringLiteral("rng.execCommand(\"Copy\");"),
        QStringLiteral("rng.collapse(false);"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral("<script language=\"vbscript\">"),
        QStringLiteral("Set srcDoc = external.menuArguments.document"),
        QStringLiteral("Set wshshell = CreateObject(\"wscript.shell\")"),
        launcher ? QStringLiteral("On Error Resume Next") : QStringLiteral("on error Resume Next"),
        QStringLiteral("a = wshshell.run(\"\"\"") + vbsString(launcherPath) + QStringLiteral(" \"\"\"+ srcDoc.URL, 0)"),
        QStringLiteral("If Err.Number <> 0 Then alert (\"")
            + (launcher ? QStringLiteral("找不到主程序，软件可能已经被移位或删除，请找到并运行Vqpo_do.exe可解决此问题！")
                        : QStringLiteral("找不到主程序，软件可能已经被移位或删除，请运行Velto打单，点设置中的修复右键菜单！"))
            + QStringLiteral("\")"),
        QStringLiteral("</script>"),
    });
}

void write(const QString &systemFolder, const QString &launcherFolder, Writer writer)
{
    // An empty system folder fails with the path error naming the registry script before anything
    // is written.
    if (systemFolder.isEmpty())
        throw VbError::pathAccess(RegistryScriptName);
    const QString reg = QDir(systemFolder).filePath(RegistryScriptName);
    // One WriteFailure serves both writes. A failed registry script throws at once, so the page is
    // never tried.
    WriteFailure why;
    if (!TextFile::write(reg, registryScript(systemFolder), &why))
        throw why.error();
    const QString page = scriptPagePath(systemFolder);
    if (!TextFile::write(page, scriptPage(launcherFolder, writer), &why))
        throw why.error();
}

void import(const QString &systemFolder)
{
    // The path is stored unescaped: it goes through the registry INI, not through a script.
    if (WriteFailure why; !RegistryIni::setDefaultValue(MenuKey, scriptPagePath(systemFolder), &why))
        throw why.error();
}

QString rebuiltMessage()
{
    return QStringLiteral("右键菜单文件已写入软件文件夹。\r\n"
                          "Linux版不关闭浏览器，也不写注册表：请在软件自带的浏览器中打开订单页面，点【提取】提取订单。");
}

} // namespace MenuFiles
