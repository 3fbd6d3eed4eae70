/*
 * Builds one hidden page panel, 14655 by 1350 twips, at the top left of each of the ten row
 * panels, and hides them all on request.
 */
#include "delivery_note/NotePages.h"

#include "ui/Controls.h"
#include "ui/Twips.h"

NotePages::NotePages(const std::array<QWidget *, 10> &rows)
{
    for (int i = 0; i < 10; ++i) {
        Picture_fahuo[i] = makePanel(rows[i], arrayName("Picture_fahuo", i));
        Twips::setGeometry(Picture_fahuo[i], 0, 0, 14655, 1350);
        Picture_fahuo[i]->hide();
    }
}

void NotePages::hideAll()
{
    for (QWidget *page : Picture_fahuo)
        page->hide();
}
