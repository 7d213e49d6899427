/*
 * Formats the fields into one block of text, with tabs to line up the values and a line break
 * after each.
 */
#include "plugins/shared/printsetup/PrintSummary.h"

#include <cstdio>

namespace {

// PrintSummary::Error is the index, so the order must follow the enum.
const char* const kErrorLines[] = {
    "\n",
    "プリンタ情報を取得できません\n\n",
    "印刷するものがありません\n\n",
    "印刷領域が小さすぎます\n\n",
};

}  // namespace

std::string PrintSummary::Text() const
{
    // An error outside 1 to 3 takes entry 0, which keeps the index inside the table.
    std::string text =
        error >= kNoPrinterInfo && error <= kAreaTooSmall ? kErrorLines[error] : kErrorLines[0];
    char line[512];
    std::snprintf(line, sizeof line,
                  "印刷ページ数\t:%dページ\n用紙サイズ\t:%s\n用紙方向\t:%s\n上余白\t\t:%dmm\n"
                  "下余白\t\t:%dmm\n左余白\t\t:%dmm\n右余白\t\t:%dmm\n",
                  pageCount, paperName, orientation == 1 ? "縦" : "横", margins.top, margins.bottom,
                  margins.left, margins.right);
    text += line;
    if (itemCount != -1) {
        std::snprintf(line, sizeof line, "印刷件数\t:%d\n", itemCount);
        text += line;
    }
    return text;
}
