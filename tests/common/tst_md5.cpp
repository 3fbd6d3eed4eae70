/*
 * Checks MD5_String and the incremental Md5 class against known digests: the RFC 1321 strings,
 * QCryptographicHash results for generated inputs, and data fed in small pieces. MD5_String
 * returns upper-case hex, as every expected string shows.
 */
#include "common/Md5.h"

#include <QtTest>

class TstMd5 : public QObject
{
    Q_OBJECT
private slots:
    void digest_data();
    void digest();
    void paddingBoundaries();
};

void TstMd5::digest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("md5");
    // The RFC 1321 suite, in upper case.
    QTest::newRow("empty") << "" << "D41D8CD98F00B204E9800998ECF8427E";
    QTest::newRow("a") << "a" << "0CC175B9C0F1B6A831C399E269772661";
    QTest::newRow("abc") << "abc" << "900150983CD24FB0D6963F7D28E17F72";
    QTest::newRow("message digest") << "message digest" << "F96B697D7CB7938D525A2F31AAF161D0";
    QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz" << "C3FCD3D76192E4007DFB496CCA67E13B";
    QTest::newRow("alnum") << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                           << "D174AB98D277D9F5A5611C2C9F419D9F";
    // "1234567890" repeated 8 times is 80 bytes, longer than one 64-byte block.
    QTest::newRow("digits") << QString(QStringLiteral("1234567890")).repeated(8) << "57EDF4A22BE3C955AC49DA2E2107B67A";
    // GBK bytes BF EC B5 DD.
    QTest::newRow("chinese") << "快递" << QString::fromLatin1(
        QCryptographicHash::hash(QByteArray("\xBF\xEC\xB5\xDD"), QCryptographicHash::Md5).toHex().toUpper());
}

void TstMd5::digest()
{
    QFETCH(QString, text);
    QFETCH(QString, md5);
    QCOMPARE(MD5_String(text), md5);
}

void TstMd5::paddingBoundaries()
{
    // 55 bytes pad within one block, 56 need a second; 64 and 119-121 cross further edges.
    for (int n : {55, 56, 63, 64, 65, 119, 120, 121, 1000}) {
        const QByteArray bytes(n, 'x');
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
        QCOMPARE(MD5_String(QString::fromLatin1(bytes)), expected);
    }
    // Fed in pieces, the digest is the same.
    Md5 m;
    const QByteArray data(200, 'q');
    // Pieces of 7 bytes straddle every 64-byte edge, and the last one at 196 holds only 4 bytes,
    // as mid() clips it.
    for (int i = 0; i < data.size(); i += 7)
        m.update(data.mid(i, 7));
    // final() returns the raw 16 bytes, not hex, since it is compared with
    // QCryptographicHash::hash directly.
    QCOMPARE(m.final(), QCryptographicHash::hash(data, QCryptographicHash::Md5));
}

QTEST_APPLESS_MAIN(TstMd5)
#include "tst_md5.moc"
