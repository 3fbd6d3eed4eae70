#pragma once

#include "capture/SellerResolver.h"

#include <QString>
#include <QStringList>
#include <functional>

class CaptureHost;
class MainShell;

// Storing the orders of one captured page (`RuKU`): the record text of the page script is cut
// into orders of 15 fields; an order whose number the table holds is skipped, one in its
// seller's capture history counts as a repeat, every other one gets its seller key, its
// split address, its courier and its contents name and is stored. Afterwards each seller's
// history is written, the new unprinted orders of one buyer are merged, the list shows the
// seller's unprinted orders and the progress line gives the counts.
class OrderStore
{
public:
    OrderStore(MainShell &shell, CaptureHost &host);

    // The over-length note of the last run: CR LF "[column]超长" length, once per value left out.
    QString Ruku_Note;
    // The seller key of the run's previous order (written by the seller-ID confirmation).
    QString My_id_select;

    // Asks the user for the seller of a page identifier (the confirmation panel).
    SellerResolver::Ask askSeller;
    // Opens the page-source upload form with the prompt already on the progress line.
    std::function<void()> openUploadForm;

    // Stores the orders of a record text; returns how many were stored ("A20").
    int RuKU(const QString &recordText);

    // The ASCII digits of a text, in order ("A21"; "" for a text over 32767 characters).
    static QString KeepNum(const QString &text);

    // What the last run counted.
    struct Counts
    {
        int stored = 0;
        int repeats = 0;
        int skipped = 0;
    };
    Counts lastCounts() const { return m_counts; }

    // The progress line of a run's counts.
    static QString countsText(const Counts &c);

private:
    void storeOrder(QStringList &F);
    void mergeBuyers(const QString &sellerKey, const QString &address);
    void showSellerList(const QString &sellerKey);

    MainShell &m_shell;
    CaptureHost &m_host;
    Counts m_counts;
};
