/*
 * Maps DEVMODE paper sizes to five named papers through one constant table with a separate entry
 * for the rest, handing out references and pointers that stay valid for the whole run since they
 * lead to constants.
 */
#include "plugins/shared/printsetup/PaperChoice.h"

#include <algorithm>

namespace {

const PaperChoice kChoices[] = {
    {1, 8, "A3"}, {2, 9, "A4"}, {3, 11, "A5"}, {4, 12, "B4"}, {5, 13, "B5"},
};
const PaperChoice kOtherChoice = {PaperChoice::kOther, 0, "その他"};

}  // namespace

const PaperChoice& PaperChoiceOf(int paperSize)
{
    for (const PaperChoice& choice : kChoices)
        if (choice.paperSize == paperSize) return choice;
    return kOtherChoice;
}

const PaperChoice* PaperChoiceByItem(int itemData)
{
    for (const PaperChoice& choice : kChoices)
        if (choice.itemData == itemData) return &choice;
    return itemData == PaperChoice::kOther ? &kOtherChoice : nullptr;
}

std::vector<PaperChoice> PaperListFor(const std::vector<int>& supported, int current, int* selected)
{
    // For sizes 9, 8, 70 and current 9 the list is A4, A3 with index 0 selected; for current 70
    // the last entry is added and selected at index 2.
    std::vector<PaperChoice> list;
    *selected = -1;
    for (int size : supported) {
        const PaperChoice& choice = PaperChoiceOf(size);
        if (choice.itemData == PaperChoice::kOther) continue;
        if (size == current) *selected = static_cast<int>(list.size());
        list.push_back(choice);
    }
    if (*selected < 0) {
        *selected = static_cast<int>(list.size());
        list.push_back(kOtherChoice);
    }
    return list;
}

bool PrinterOffers(const std::vector<int>& supported, int paperSize)
{
    return std::find(supported.begin(), supported.end(), paperSize) != supported.end();
}
