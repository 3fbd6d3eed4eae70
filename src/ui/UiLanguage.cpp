/*
 * Switches Qt to Chinese: the default locale becomes zh_CN, Qt's "qtbase" Chinese translations are
 * loaded from Qt's translations path, and the language the web engine asks servers for is fixed.
 */
#include "ui/UiLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace UiLanguage {

bool install()
{
    // Runs once; later calls return the first result without loading again.
    static bool loaded = [] {
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        QLocale::setDefault(chinese);
        auto *translator = new QTranslator(QCoreApplication::instance());
        const bool ok = translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (ok)
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
        return ok;
    }();
    return loaded;
}

const char *acceptLanguage()
{
    return "zh-CN,zh;q=0.9";
}

} // namespace UiLanguage
