#pragma once

struct ListState;

// A list narrowed to one seller (its condition holds a seller term "my_id ...") after an order
// of any seller was typed in: the seller term goes, so the new order shows.
// - With a search or a courier match in the condition (a "like" term) the whole condition and
//   the caption are emptied (SearchCleared; the caller empties the search box).
// - Otherwise only the seller terms go and the caption names "所有的" in place of the seller
//   (SellerDropped; the caller shows "所有" in the seller box).
enum class SellerTermDrop { None, SearchCleared, SellerDropped };

SellerTermDrop dropSellerTerm(ListState &state);
