/*
 * Guide decisions from the first-use flag list, plus fixed twips geometry for the guide panel.
 * nextAction reads the flags through isDone in a fixed priority, and ensureFields pads the list
 * before a caller writes a field. Both layouts go through place, which gives every button the same
 * top and height and its own width and left.
 */
#include "services/GuideRules.h"

namespace GuideRules {

namespace {

// Widths and the Height of the four buttons (435 high), index 0 to 3.
constexpr std::array<int, 4> ButtonWidths{1335, 2655, 1335, 975};
constexpr int ButtonHeight = 435;

// Button i takes ButtonWidths[i] and lefts[i]; only the left and the width differ between buttons.
PanelLayout place(TwipsRect panel, int buttonTop, const std::array<int, 4> &lefts)
{
    PanelLayout l;
    l.panel = panel;
    for (int i = 0; i < 4; ++i)
        l.buttons[static_cast<size_t>(i)] = {lefts[static_cast<size_t>(i)], buttonTop, ButtonWidths[static_cast<size_t>(i)],
                                             ButtonHeight};
    return l;
}

} // namespace

bool isDone(const QStringList &flags, int field)
{
    // A negative or too-large field counts as not done, so a short stored list reads as unfinished
    // steps instead of failing.
    return field >= 0 && field < flags.size() && flags.at(field) != QStringLiteral("0");
}

void ensureFields(QStringList &flags)
{
    while (flags.size() < FieldCount)
        flags << QStringLiteral("0");
}

Action nextAction(const QStringList &flags)
{
    if (!isDone(flags, Templates))
        return Action::GuideTemplates;
    if (!isDone(flags, Plan))
        return Action::GuidePlan;
    if (!isDone(flags, Introduction))
        return Action::Introduce;
    return Action::Stop;
}

bool isGuidedStep(int step)
{
    return step == Templates || step == Plan;
}

PanelLayout fullLayout(int windowWidth, int windowHeight)
{
    // Buttons left to right: 关闭, 做过了, 看看帮助, 【确定开始】.
    return place({(windowWidth - 13530) / 2, (windowHeight - 6780) / 4, 13530, 6780}, 6180, {10600, 6400, 9160, 5320});
}

PanelLayout stripLayout()
{
    return place({6540, 60, 7230, 980}, 480, {5520, 1320, 4080, 240});
}

QString stepHelpPath(int step)
{
    return QStringLiteral("/vqpo/help/Videohelp") + QString::number(step) + QStringLiteral(".html");
}

QString introductionVideoPath()
{
    return QStringLiteral("/vqpo/help/Videohelp1.html");
}

QString offsetVideoPath()
{
    return QStringLiteral("/vqpo/help/Videohelp_setprinter.html");
}

} // namespace GuideRules
