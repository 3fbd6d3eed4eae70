// vqpo-vendor-server --content DIR [--port N] [--log]: serves the vendor paths on 127.0.0.1,
// prints "port N" once it listens and, with --log, each request it answers.
#include "VendorServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    // Without --content the folder is empty: file paths give 404 and downloads "[NO]", while fixed
    // replies and the fallback address still answer.
    parser.addOption({QStringLiteral("content"), QStringLiteral("Content folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port (0: a free one)."), QStringLiteral("port"),
                      QStringLiteral("0")});
    parser.addOption({QStringLiteral("log"), QStringLiteral("Print each request on a line of its own.")});
    parser.process(app);
    VendorServer server(parser.value(QStringLiteral("content")));
    if (parser.isSet(QStringLiteral("log"))) {
        QObject::connect(&server, &VendorServer::requested, [](const QString &line) {
            std::printf("%s\n", line.toUtf8().constData());
            std::fflush(stdout);
        });
    }
    // A non-numeric --port reads as 0 and so picks a free port.
    const quint16 port = server.listen(static_cast<quint16>(parser.value(QStringLiteral("port")).toUInt()));
    if (port == 0) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    // The demo reads this first line to learn the address; the flush matters because stdout into a
    // pipe is buffered.
    std::printf("port %u\n", port);
    std::fflush(stdout);
    return app.exec();
}
