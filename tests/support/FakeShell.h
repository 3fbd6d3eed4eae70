#pragma once

// A main window stand-in for a subsystem under test: it records what the subsystem asked of
// the main window, in order, and answers every message box with `answer`.
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

#include <QStringList>
#include <functional>

class QWidget;

class FakeShell : public MainShell
{
public:
    // What was asked, in order: "show", "hide", "message <prompt>|<style>|<title>",
    // "save <flags>", "guide <step>", "switch <view>", "progress", "no progress",
    // "showinfo <page>", "refresh". Waits are not recorded.
    QStringList calls;
    // The message boxes shown, each "prompt|style|title".
    QStringList messages;
    int answer = MsgBoxAnswer::OK;
    // The window the subsystem places its panels in and hides or shows (may stay unset; a
    // template, so that a test of rules needs no widgets).
    template <typename Widget> void setWindow(Widget *w)
    {
        m_window = w;
        m_showWindow = [w](bool shown) { shown ? w->show() : w->hide(); };
    }
    QStringList flags = QStringList(7, QStringLiteral("0"));
    int saves = 0;
    int guideStep = -1;
    int view = 0; // the view strip's Top
    quint32 barColour = 0;
    int refreshes = 0;
    int waitShown = 0; // times the wait window was shown

    QWidget *mainWindow() override { return m_window; }
    void showMainWindow() override
    {
        calls << QStringLiteral("show");
        if (m_showWindow)
            m_showWindow(true);
    }
    void hideMainWindow() override
    {
        calls << QStringLiteral("hide");
        if (m_showWindow)
            m_showWindow(false);
    }
    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        const QString m = QStringLiteral("%1|%2|%3").arg(prompt).arg(style).arg(title);
        messages << m;
        calls << QStringLiteral("message ") + m;
        return answer;
    }
    void showWait(bool show) override { waitShown += show ? 1 : 0; }
    void wait(double) override {}
    QStringList &softSetFlags() override { return flags; }
    void SoftSet_Save() override
    {
        ++saves;
        calls << QStringLiteral("save ") + flags.join(QLatin1Char('|'));
    }
    void setGuideStep(int step) override
    {
        guideStep = step;
        calls << QStringLiteral("guide %1").arg(step);
    }
    int viewTop() const override { return view; }
    void setViewTop(int top) override { view = top; }
    void switchView(int index) override
    {
        view = -405 * index;
        calls << QStringLiteral("switch %1").arg(index);
    }
    void showPrintProgress(bool show, quint32 colour) override
    {
        if (show)
            barColour = colour;
        calls << (show ? QStringLiteral("progress") : QStringLiteral("no progress"));
    }
    void showinfo(int page) override { calls << QStringLiteral("showinfo %1").arg(page); }
    void refreshList() override
    {
        ++refreshes;
        calls << QStringLiteral("refresh");
    }

private:
    QWidget *m_window = nullptr;
    std::function<void(bool shown)> m_showWindow;
};
