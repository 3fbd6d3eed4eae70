#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class ClickLabel;
class MainShell;
class PrintOptions;
class PrintSetHost;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class SpoolerThread;
struct WriteFailure;

// The printer dialog (window title "Velto打单-打印机设置"): the waybill printer with its offsets
// in millimetres (page `Picture_kd_set`) and the delivery-note printer with its paper, content
// offsets and copies (page `Picture_fh_set`).
//
// The waybill page shows and edits the print options' waybill printer (`Print_kd_Default_Text`)
// and its offsets, in twips (`Print_DJ_Text`, `Print_BJ_Text`, hidden) and in millimetres; a
// change made elsewhere (the offset adjustment) shows here too. The printers and the default
// printer are read off the window's thread, and the lists show them once the print service has
// answered (a dialog opened while it does not answer says so, and asks again until it does); a
// printer picked becomes the default there too. `ensureLoaded()` loads the
// dialog (hidden) on first use and again after the close box unloaded it; the close box also
// has the options read from the files again at their next use.
class Form_PrintSet : public QWidget
{
    Q_OBJECT
public:
    Form_PrintSet(MainShell &shell, PrintSetHost &host, PrintOptions &options, QWidget *parent = nullptr);

    // ---- the waybill page -----------------------------------------------------------------
    QWidget *Picture_kd_set = nullptr;
    QGroupBox *Frame2 = nullptr;
    QListWidget *List_print_kd = nullptr;
    QLabel *Print_kd_Default_Text = nullptr; // tag "loadDefault": the default printer at loading
    QPushButton *Command1 = nullptr;
    QGroupBox *Print_kd_set_Frame = nullptr;
    QLineEdit *Print_DJx_Text = nullptr; // up, millimetres
    QLineEdit *Print_BJx_Text = nullptr; // left, millimetres
    QLineEdit *Print_DJ_Text = nullptr;  // up, twips (hidden)
    QLineEdit *Print_BJ_Text = nullptr;  // left, twips (hidden)
    QPushButton *Print_set_save_Command = nullptr;
    std::array<ClickLabel *, 2> Print_Sx{};
    ClickLabel *Command_kd_qh = nullptr;
    ClickLabel *Command_fh_qh = nullptr;

    // ---- the delivery-note page -----------------------------------------------------------
    QWidget *Picture_fh_set = nullptr;
    QComboBox *List_print_fh = nullptr;
    QLabel *Print_fh_Default_Text = nullptr;
    std::array<QRadioButton *, 2> Option_zzlx{}; // 1 光面纸 (standard), 0 有孔纸 (perforated)
    std::array<QWidget *, 2> Picture_fahuoshezhi{};
    QComboBox *Combo_fh_papersize = nullptr;
    QComboBox *Combo_fh_zzfx = nullptr;
    std::array<QLineEdit *, 2> Text_fh_yk_kg{}; // perforated width, height (mm)
    QLineEdit *Text_fh_left = nullptr;
    QLineEdit *Text_fh_top = nullptr;
    QComboBox *Combo_fh_fs = nullptr;
    QPushButton *Command_PRINT_FH_SET = nullptr;

    // Loads the dialog (hidden) when it is not loaded.
    void ensureLoaded();
    bool isLoaded() const { return m_loaded; }

    // The waybill printer the page shows.
    QString waybillPrinter() const;
    // Whether the lists show the printers the print service named since the dialog was loaded
    // (false while it has not answered).
    bool printersRead() const { return m_printersRead; }
    // The thread of the dialog's calls of the print service.
    SpoolerThread &spooler() { return *m_spooler; }

    // Opened by the settings menu: shown on the page that was shown last.
    void open();
    // Opened by the print readiness check on one page directly, without the page's load step.
    void openOnPage(bool waybillPage);
    // `fh`: shows the dialog on the delivery-note page through its load step.
    void fh();

    // Handlers (the user's clicks; tests call them too).
    void Command_kd_qh_Click();
    void Command_fh_qh_Click();
    void List_print_kd_Click();
    void List_print_fh_Click();
    void Print_set_save_Command_Click();
    void Command_PRINT_FH_SET_Click();
    void Command1_Click();
    void Print_Sx_Click(int index);
    void Option_zzlx_Click(int index);
    // The number check of an offset box: a text that fails it is emptied with a message.
    void offsetBoxChanged(QLineEdit *box);

    void Load_kd_set();
    void Fill_printer_lists();
    // The current printer's offsets read from its offsets file, shown in the boxes ("" when it is
    // missing or its line is not two whole numbers).
    void readOffsets();

    // The text of the waybill printer list (the picked entry, or the name shown in it).
    QString kdListText() const;
    void setKdListText(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void buildWaybillPage();
    void buildNotePage();
    void resetControls();
    void load();
    void showWaybillPage();
    // The options' offsets in the boxes: twips as they are, millimetres from them (but not while
    // the dialog itself writes them: the millimetres stay as the user typed them).
    void showOffsets();
    void markTab(bool waybill);
    // Asks the print service for its printers and the default; the lists show them when it
    // answers.
    void readPrinters();
    void printersAnswered(const QStringList &names, const QString &defaultPrinter, bool answered);
    // The lists of printers as last read, each keeping the name it shows.
    void showPrinterLists();
    // Every opening (or 【刷新】) asks the print service for its printers once more, and tells the
    // seller when it does not answer.
    void tellWhenUnanswered();
    // Makes the picked printer the default, off the window's thread; a failure shows its message.
    void makeDefault(const QString &name);
    void refusal(const QString &text, const QString &title);
    bool writeOrSay(const QString &path, const QString &line);
    // Tells that a settings file was not saved: the disk is full, or the file cannot be written.
    void unsaved(const WriteFailure &why);

    MainShell &m_shell;
    PrintSetHost &m_host;
    PrintOptions &m_options;
    bool m_loaded = false;
    SpoolerThread *m_spooler = nullptr;
    QStringList m_printers;     // as the print service named them last
    QString m_defaultPrinter;   // its default printer then
    bool m_printersRead = false; // it has answered since the dialog was loaded
    bool m_printersAsked = false; // a read is under way
    bool m_saveWhenRead = false;  // the waybill page's save waits for the default printer
    bool m_tellNoAnswer = false;  // an opening waits to hear whether the print service answers
    QTimer *m_askAgain = nullptr; // asks the print service again while it does not answer
    bool m_checking = false;
    bool m_writing = false;
    QString m_kdListText;
};
