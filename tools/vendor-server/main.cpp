// vqpo-vendor-server --content DIR [--port N]: serves the vendor paths on 127.0.0.1 and
// prints "port N" once it listens.
#include "VendorServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("content"), QStringLiteral("Content folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port (0: a free one)."), QStringLiteral("port"),
                      QStringLiteral("0")});
    parser.process(app);
    VendorServer server(parser.value(QStringLiteral("content")));
    const quint16 port = server.listen(static_cast<quint16>(parser.value(QStringLiteral("port")).toUInt()));
    if (port == 0) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    std::printf("port %u\n", port);
    std::fflush(stdout);
    return app.exec();
}
