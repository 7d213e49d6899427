#pragma once

#include <vector>

// The paper sizes the settings dialog offers, by their DEVMODE numbers, and the list it shows
// for what a printer supports.
struct PaperChoice {
    static constexpr int kOther = 6;  // item data of "その他"
    int itemData;                     // 1 to 5, or kOther
    int paperSize;                    // the DEVMODE paper size; 0 for kOther
    const char* name;
};

// The entry of a DEVMODE paper size (A3, A4, A5, B4, B5), or the "その他" entry.
const PaperChoice& PaperChoiceOf(int paperSize);
// The entry of an item data; null when it is none of them.
const PaperChoice* PaperChoiceByItem(int itemData);

// The list for a printer's supported sizes in the driver's order: every offered one of the
// five, then "その他" when current is not among them. *selected: the index to select.
std::vector<PaperChoice> PaperListFor(const std::vector<int>& supported, int current,
                                      int* selected);

// Whether a printer offers a paper size; a stored size it does not offer is not applied.
bool PrinterOffers(const std::vector<int>& supported, int paperSize);
