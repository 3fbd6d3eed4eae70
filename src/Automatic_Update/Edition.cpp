/*
 * Builds the installer's two editions, each as a function-local static constant, so it is made on
 * its first call and every later call returns the same object. The shared server, site and contact
 * strings are namespace-scope constants. The first edition reads MakerContact when it is built, so
 * it must not be called from another unit's static initialisation.
 */
#include "Automatic_Update/Edition.h"

const QString Edition::DownloadServer = QStringLiteral("http://down.vqpo.velto.example");
const QString Edition::MakerSite = QStringLiteral("http://www.vqpo.velto.example");
const QString Edition::MakerContact = QStringLiteral("800000000");

const Edition &Edition::vqru_install_zs_vqpo()
{
    // The values follow the member order of Edition: name, caption, button caption, contact line,
    // siteLine, server path, file name, close captions, readsRefresh.
    static const Edition e{
        QStringLiteral("vqpo"),
        QStringLiteral("VeltoExcel电子表格批量导入快递单打印软件"),
        QStringLiteral("开始安装"),
        QStringLiteral("如果安装工作多次无法进行，请联系QQ：") + MakerContact,
        true,
        QStringLiteral("/vqru/Soft/vqru_setup_zs.txt"),
        QStringLiteral("vqru_setup_zs"),
        {QStringLiteral("vqru")},
        true,
    };
    return e;
}

const Edition &Edition::Vqpo_setup_tbrn()
{
    // Compared with the other edition: no site line, three programs to end first, and a "REFRESH"
    // command line is ignored.
    static const Edition e{
        QStringLiteral("Tobrin"),
        QStringLiteral("Velto打单"),
        QStringLiteral("开始安装Velto打单"),
        QStringLiteral("如果安装工作多次无法进行，请联系：Tobrin"),
        false,
        QStringLiteral("/Vqpo/Soft/Vqpo_setup.txt"),
        QStringLiteral("Vqpo_setup"),
        {QStringLiteral("Vqpo"), QStringLiteral("Vqpo_door"), QStringLiteral("Vqpo_update")},
        false,
    };
    return e;
}
