#pragma once

#include "ui/widgets/WebModule.h"

#include <QWebEngineView>
#include <functional>

class QWebEngineProfile;

// The web engine's views of the program. A view starts nothing of the web engine until it is
// used: its page (and with the first page the engine, its helper processes and its memory) is
// made when it is first sent somewhere other than a blank page, not when it is built or shown.
class EngineView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit EngineView(QWidget *parent = nullptr);

    // Whether the view has its page yet.
    bool hasPage() const;
    // Makes its page when it has none.
    void ensurePage();

protected:
    // The page to make (parented to the view).
    virtual QWebEnginePage *makePage();
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
};

// A view whose pages ask nothing of the user: script dialogs are answered "no" unseen.
class SilentView : public EngineView
{
    Q_OBJECT
public:
    explicit SilentView(QWidget *parent = nullptr);

protected:
    QWebEnginePage *makePage() override;
};

// A browser view whose pop-ups land where the program says (a browser tab of its own); its page
// lives in the browser's profile, which `profile` gives when the page is made.
class BrowserView : public EngineView
{
    Q_OBJECT
public:
    explicit BrowserView(std::function<QObject *()> profile, QWidget *parent = nullptr);

    // Gives the view a pop-up of this view loads in; null keeps the pop-up from opening.
    std::function<QWidget *()> popupTarget;

protected:
    QWebEnginePage *makePage() override;
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    std::function<QObject *()> m_profile;
};

// The module's side of the program's web views.
class EngineSide : public WebModule
{
public:
    static EngineSide &instance();
    const Hooks &hooks() const { return m_hooks; }

    void setHooks(const Hooks &hooks) override;
    QWidget *createView(Kind kind, std::function<QObject *()> profile, QWidget *parent) override;
    QObject *createProfile(const QString &name, const QString &storage, const QString &cache, QObject *owner) override;
    bool hasPage(const QWidget *view) override;
    void ensurePage(QWidget *view) override;
    void setUrl(QWidget *view, const QUrl &url) override;
    void reload(QWidget *view) override;
    QUrl url(const QWidget *view) override;
    QString title(const QWidget *view) override;
    void runScript(QWidget *view, const QString &script, std::function<void(const QVariant &)> done) override;
    void watch(QWidget *view, QObject *context, const Events &events) override;
    void setPopupTarget(QWidget *view, std::function<QWidget *()> target) override;

private:
    Hooks m_hooks;
};
