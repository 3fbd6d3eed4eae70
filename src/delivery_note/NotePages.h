#pragma once

#include <QWidget>
#include <array>

// The delivery-note pages of the list rows (`Picture_fahuo(0..9)`), one inside each row panel,
// on which the delivery-note view draws its notes.
class NotePages
{
public:
    explicit NotePages(const std::array<QWidget *, 10> &rows);

    std::array<QWidget *, 10> Picture_fahuo{};

    void hideAll();
};
