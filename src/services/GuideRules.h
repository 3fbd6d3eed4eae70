#pragma once

#include "ui/Twips.h"

#include <QString>
#include <QStringList>
#include <array>

// The rules of the first-use guide apart from its widgets: which step the guide timer takes
// from the first-use flags (SoftSet), and where the guide panel and its buttons go.
namespace GuideRules {

// The flags the guide reads: 3 courier templates downloaded, 4 courier plan set,
// 6 introduction shown (then the closings of the empty-list tip).
constexpr int Templates = 3;
constexpr int Plan = 4;
constexpr int Introduction = 6;
constexpr int FieldCount = 7;

// A flag counts as done when it is anything other than "0" (exact text). A field that a
// shortened stored value lacks counts as not done.
bool isDone(const QStringList &flags, int field);

// Gives the flags their seven fields (missing ones "0") before a field is written.
void ensureFields(QStringList &flags);

// What a tick of the guide timer does, in the fixed order templates, plan, introduction.
enum class Action { GuideTemplates, GuidePlan, Introduce, Stop };
Action nextAction(const QStringList &flags);

// The guide steps a panel button acts on (3 templates, 4 plan); any other step in progress
// (none, a busy dialog) leaves the buttons only hiding the panel.
bool isGuidedStep(int step);

// The guide panel: in full over the middle of the window, or shrunk to a bar at the top so
// that the page or pane behind it can be used. Buttons in index order 0 【确定开始】,
// 1 做过了，不用再提醒了。, 2 看看帮助, 3 关闭.
struct PanelLayout
{
    TwipsRect panel;
    std::array<TwipsRect, 4> buttons;
};
PanelLayout fullLayout(int windowWidth, int windowHeight);
PanelLayout stripLayout();

// The help page of a guided step, and the other pages the guide opens (paths under g_url).
QString stepHelpPath(int step);
QString introductionVideoPath();
QString offsetVideoPath();

} // namespace GuideRules
