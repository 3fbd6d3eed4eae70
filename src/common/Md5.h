#pragma once

#include <QByteArray>
#include <QString>

// MD5 (RFC 1321), written here: digests of short texts over their code page 936 bytes.
class Md5
{
public:
    Md5() { init(); }
    void init();
    void update(const unsigned char *data, size_t length);
    void update(const QByteArray &data);
    // The 16 digest bytes; the object must be init()ed again before reuse.
    QByteArray final();

private:
    void transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint64_t m_count = 0;  // bytes fed so far
    unsigned char m_buffer[64];
};

// 32 upper-case hexadecimal digits of the MD5 of the text's GBK bytes.
QString MD5_String(const QString &text);
