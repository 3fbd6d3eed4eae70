#pragma once

#include "capture/DecodingFileBuilder.h"

#include <QWidget>
#include <array>
#include <functional>

class MainShell;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window in which the user builds the decoding file of one kind of page from one example:
// the page text on the left, the text of each order field pasted from it on the right. The
// build writes data/code/<page key>.dat, puts the page text on the clipboard and starts the
// capture of that page again (`restartCapture`). The window keeps its boxes while hidden;
// closing it by its frame ends it and shows the main window.
class Form_zd_code : public QWidget
{
    Q_OBJECT
public:
    // restartCapture: starts the main window's capture timer with 500 ms.
    Form_zd_code(MainShell &shell, std::function<void()> restartCapture, QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Velto打单-自助编制解码文件"); }
    // The caption beside field k's box.
    static QString caption(int field);

    // The caller's opening: the page text (CR LF line ends) and its page key; the window shows.
    void open(const QString &pageKey, const QString &pageText);
    QString pageKey() const { return m_key; }

    QPlainTextEdit *Text_s = nullptr;
    // One box per field 0 to 13; 7 to 10 are hidden.
    std::array<QPlainTextEdit *, DecodingFileBuilder::Fields> Text_msg{};
    QPushButton *Command_save = nullptr;

    // A field box changed: its text is trimmed; a text the page does not hold is refused.
    void Text_msg_Change(int field);
    // "确认生成解码文件".
    void Command_save_Click();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    MainShell &m_shell;
    std::function<void()> m_restartCapture;
    QString m_key;
    QString m_page; // the remembered copy of the page text
    bool m_changing = false;
};
