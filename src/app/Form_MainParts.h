#pragma once

// The main window's own state, kept out of Form_Main.h: only the window's own files include
// this header. What other code calls stays in Form_Main.h.
#include "app/Form_Main.h"
#include "app/MainCaptureHost.h"
#include "app/MainCommandHost.h"
#include "app/MainDeliveryNoteHost.h"
#include "app/MainImportHost.h"
#include "app/MainManualEntryHost.h"
#include "app/MainOrderListHost.h"
#include "app/MainPreviewMenuHost.h"
#include "app/MainPrintingHost.h"
#include "app/MainSellerHost.h"
#include "app/MainServicesHost.h"
#include "app/MainTemplateHost.h"
#include "app/MainWaybillHost.h"
#include "app/WheelRules.h"
#include "common/RunMarker.h"
#include "common/StartupFiles.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/WindowDrag.h"
#include "ui/widgets/frm_MsgBox.h"

#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

// One adapter per subsystem: what that subsystem needs of the window beyond MainShell. Each
// holds only the window; all are made before the first subsystem and go after the last panel.
struct Form_Main::Hosts
{
    explicit Hosts(Form_Main &m)
        : printing(m)
        , orderList(m)
        , services(m)
        , capture(m)
        , sellers(m)
        , notes(m)
        , waybills(m)
        , manualEntry(m)
        , import(m)
        , command(m)
        , previewMenus(m)
        , templates(m)
    {}

    MainPrintingHost printing;
    MainOrderListHost orderList;
    MainServicesHost services;
    MainCaptureHost capture;
    MainSellerHost sellers;
    MainDeliveryNoteHost notes;
    MainWaybillHost waybills;
    MainManualEntryHost manualEntry;
    MainImportHost import;
    MainCommandHost command;
    MainPreviewMenuHost previewMenus;
    MainTemplateHost templates;
};

// The frame's state while the program runs: its own windows, the drag, the wheel and the
// layout's guards.
struct Form_Main::FrameState
{
    WheelRules::NotchAccumulator notches;
    WindowDrag *drag = nullptr;
    QPointer<Form_wait> wait;
    // The wait window as the work asks for it, and the message boxes open now: a box is never
    // under the wait window, which stays on top of the program's windows.
    bool waitWanted = false;
    int boxesOpen = 0;
    QPointer<frm_MsgBox> notice;
    // Every panel is made (the layout and the filters wait for it).
    bool built = false;
    bool inResize = false;
    // Put in the middle of the screen once, before it first shows.
    bool placed = false;
    // Where the window was and how large while neither maximised nor minimised: what the
    // restore button gives back.
    QRect normalPlace;
};

// What the start-up keeps: the settings files as it read them, the run marker, the first-paint
// step and the integrity check's state.
struct Form_Main::StartState
{
    std::unique_ptr<StartupFiles> files;
    std::unique_ptr<RunMarker> runMarker;
    std::function<void()> firstPaint;
    bool webStarted = false;
    bool checkingDatabase = false;
    bool databaseCheckStarted = false;
};
