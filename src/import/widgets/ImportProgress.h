#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The import run's panel in the main window (`Picture_td`): the progress bar `Shape_tq` and
// the counters of the sheet's order rows, the new orders, the lost rows and the merged rows.
class ImportProgress : public QWidget
{
public:
    static constexpr int BarWidth = 9435; // twips, a full bar

    explicit ImportProgress(QWidget *window);

    QFrame *Shape_tq = nullptr;
    QLabel *Label_yt_zs = nullptr;
    QLabel *Label_st_zs = nullptr;
    QLabel *Label_dd_zs = nullptr;
    QLabel *Label_hb_zs = nullptr;

    // The bar for done rows of total (empty while total is not positive).
    void setBar(int done, int total);
    // Shows the panel in the middle of its window, above the other panels.
    void showCentred();
};
