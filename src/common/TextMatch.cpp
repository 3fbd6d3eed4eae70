#include "common/TextMatch.h"

#include <sqlite3.h>

namespace {

inline unsigned char folded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c | 0x20 : c;
}

// Byte by byte: a UTF-8 keyword can only match where a character starts, since no lead byte
// equals a continuation byte, and folding touches ASCII letters only.
bool holdsBytes(const unsigned char *t, int tn, const unsigned char *k, int kn)
{
    if (kn == 0)
        return true;
    const unsigned char first = folded(k[0]);
    for (int i = 0; i + kn <= tn; ++i) {
        if (folded(t[i]) != first)
            continue;
        int j = 1;
        while (j < kn && folded(t[i + j]) == folded(k[j]))
            ++j;
        if (j == kn)
            return true;
    }
    return false;
}

void containsAny(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char *k = sqlite3_value_text(argv[0]);
    const int kn = sqlite3_value_bytes(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        const unsigned char *t = sqlite3_value_text(argv[i]);
        if (t && holdsBytes(t, sqlite3_value_bytes(argv[i]), k, kn)) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

int registerOn(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    return sqlite3_create_function_v2(db, "vqpo_contains", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, containsAny, nullptr, nullptr, nullptr);
}

} // namespace

void TextMatch::install()
{
    // The engine keeps an entry point once, however often it is handed in.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(registerOn));
}

bool TextMatch::holds(const QByteArray &text, const QByteArray &keyword)
{
    return holdsBytes(reinterpret_cast<const unsigned char *>(text.constData()), int(text.size()),
                      reinterpret_cast<const unsigned char *>(keyword.constData()), int(keyword.size()));
}
