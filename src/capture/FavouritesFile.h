#pragma once

#include <QString>
#include <QVector>
#include <optional>

// The favourites file data/code/IE.txt: one line, the option "提取订单后关闭" ("0" or "1"), then per
// kept page "[IE]" title "{IEF}" link. A reader joins the file's lines first.
namespace FavouritesFile {

struct Page
{
    QString title;
    QString link;
};

struct Contents
{
    // The option as stored; empty when the file gives none (an empty first field) or when the
    // first field is no number, which loads nothing at all (damaged).
    std::optional<bool> option;
    bool damaged = false;
    // At most ten; a record without "{IEF}" ends them (the ones before it stay).
    QVector<Page> pages;
};

constexpr int MaxPages = 10;

QString path();
Contents parse(const QString &text);
// The line as written (without its line end). The markers cannot stand inside a title or a
// link: a title keeps them in full-width brackets, a link percent-encodes its brackets.
QString line(bool option, const QVector<Page> &pages);
QString safeTitle(const QString &title);
QString safeLink(const QString &link);

} // namespace FavouritesFile
