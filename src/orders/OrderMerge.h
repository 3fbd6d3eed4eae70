#pragma once

#include "orders/ListCondition.h"
#include "orders/OrderName.h"

#include <QList>
#include <QString>
#include <QStringList>

// Merging the orders of one parcel into one main order, and splitting a merge again, on
// order_data with bound values. Each operation is one transaction: when it throws (VbError),
// nothing of it has landed.
//
// A merge lives in four columns: dj_type (-1 absorbed, 0 plain, n > 0 a main order whose
// buy_goods begins with its own n goods lines), hb_dj_id (on an absorbed order the id of its
// main; on a main the id list "|15|9" of every order folded into it), cf_sign (1 once the order
// took part in a split) and buy_goods. An order the import merged sheet rows into has dj_type
// raised and its sheet row reference in hb_dj_id: it folds in no order, all its goods are its own.
class OrderMerge
{
public:
    struct Result
    {
        // False when nothing changed: the main order was not found.
        bool done = false;
        // Merge: the orders absorbed now, in list order. Split: the orders restored.
        QList<qint64> orders;
    };

    // Merges the orders `absorbIds` (in ticking order) into `mainId`. Both are taken only among
    // the rows the list shows (dj_type >= 0 and `where`), newest mark first; a ticked order the
    // list does not show is left alone. When the main order is not among those rows nothing
    // changes.
    static Result merge(qint64 mainId, const QList<qint64> &absorbIds, const ListCondition &where);

    // A ticked order a merge of the list cannot take, and why: it is gone from the table, a
    // merge folded it into another order meanwhile, or the list's condition no longer selects it
    // (its courier or seller changed in its row, the filter changed since it was ticked).
    struct Untakable
    {
        enum class Why { Deleted, Absorbed, NotListed };
        qint64 id = 0;
        // What names it (OrderName); of a deleted order only its id, unless the caller knows what
        // the list showed of it.
        OrderName::Shown shown;
        Why why = Why::NotListed;
    };
    // The ticked orders (`ids`) that the list under `where` does not show, in ticking order.
    static QList<Untakable> untakable(const QList<qint64> &ids, const ListCondition &where);
    // The box that names them: each as the seller finds it in the list, with the reason, and what
    // to do.
    static QString untakableMessage(const QList<Untakable> &orders);

    // Splits main order `mainId` (dj_type > 0): it keeps its own goods lines and those no
    // restored order holds, and every order of its id list that is still absorbed becomes a
    // plain order again, wherever it stands in the table; all of them get cf_sign 1. An order
    // the import merged rows into folds in no order and keeps all its goods. A plain or
    // absorbed order is not split.
    static Result split(qint64 mainId);

    // The capture's automatic merge: among the orders not absorbed, not printed (kd_sign 0) and
    // never split (cf_sign 0) of the seller key (exact) or at the address, the orders of one
    // buyer (equal non-empty buy_id, compared exactly) are merged into the newest of them.
    // Groups are taken newest first; all of them in one transaction. An empty key or address
    // matches nothing. Returns the number of groups merged.
    static int mergeBuyerGroups(const QString &sellerKey, const QString &address);

    // An edit of an order's goods in the list, written as one text. On a main of a merge of the
    // list (its own lines first, then those of the orders it folds in) each line the edit
    // changed goes to the order it belongs to: a folded order's line edited or removed is edited
    // or removed in that order too, a line added is the main's (one of its own when it is added
    // among them). Its split then gives every order its goods as edited, each line once. Runs
    // in the caller's transaction; any other order needs nothing.
    static void followGoodsEdit(qint64 id, const QString &edited);

    // The rule of followGoodsEdit: the main's stored goods (the first `own` lines its own), its
    // folded orders (id and goods, in the order a split claims their lines) and the edited
    // goods give the main's new count of own lines and the folded orders whose goods change.
    struct GoodsEdit
    {
        int own = 0;
        QList<QPair<qint64, QString>> folded;
    };
    static GoodsEdit editOfGoods(const QString &stored, int own, const QList<QPair<qint64, QString>> &folded,
                                 const QString &edited);

    // ---- goods-text rules -------------------------------------------------------------------
    // The goods lines: the non-empty pieces of the text split at CR LF (blanks count).
    static QStringList goodsLines(const QString &goods);
    // The first k goods lines joined by CR LF (all of them when there are fewer).
    static QString firstLines(const QString &goods, int k);
    // The main's goods followed by the collected goods (which begin with CR LF), every
    // CR LF CR LF made one CR LF in a single left-to-right pass.
    static QString joinGoods(const QString &mainGoods, const QString &collected);
};
