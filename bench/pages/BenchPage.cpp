/*
 * Builds one HTML page in memory and writes it to a folder together with the 30 pictures it names.
 * Sections are appended until the text reaches 100 KB. The first 30 carry a picture each and every
 * second one of the first 40 a table, so the later ones hold only headings and paragraphs.
 */
#include "bench/pages/BenchPage.h"

#include <filesystem>

#include "PageTestSupport.h"

namespace {

const char kParagraph[] =
    "この文書は、ヘルプページの読み込みと配置の速さを測るためのものです。日本語の文章に、"
    "句読点、かっこ「例」、英数字 ABC 123 が混ざり、行の幅に合わせて折り返されます。";

}  // namespace

std::string WriteBenchPage(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 30; ++i) {
        // Names on disk are upper case while the page asks for "p0.bmp" or "p1.pcf", so finding a
        // picture depends on case being ignored.
        std::string name = folder + "/P" + std::to_string(i) + (i % 2 ? ".PCF" : ".BMP");
        WriteFile(name, i % 2 ? MakePcf(64, 48, 8) : MakeBmp(64, 48, 8));
    }
    std::string page = "<HTML><BODY BGCOLOR=#FFFFF0>\r\n";
    int tables = 0;
    int pictures = 0;
    for (int section = 0; page.size() < 100 * 1024; ++section) {
        page += "<H3>第" + std::to_string(section + 1) + "節</H3>\r\n";
        if (pictures < 30) {
            page += "<IMG SRC=\"p" + std::to_string(pictures) +
                    (pictures % 2 ? ".pcf\"" : ".bmp\"") + (pictures % 2 ? " ALIGN=LEFT>" : ">");
            ++pictures;
        }
        page += std::string(kParagraph) + "<B>" + kParagraph + "</B><P>\r\n";
        page += "<FONT COLOR=#004080>" + std::string(kParagraph) + "</FONT><BR>\r\n";
        if (tables < 20 && section % 2 == 1) {
            // The heading cell spans two columns, which makes three with the value column,
            // matching the three cells of each row below.
            page +=
                "<TABLE WIDTH=90% CELLPADDING=3 BGCOLOR=#E0E8F0>\r\n<TR><TH "
                "COLSPAN=2>表の見出し<TH>値\r\n";
            for (int row = 0; row < 4; ++row) {
                page += "<TR><TD>項目" + std::to_string(row) +
                        "<TD>説明の文字列がここに入ります<TD ALIGN=RIGHT>" +
                        std::to_string(row * 1234) + "\r\n";
            }
            page += "</TABLE>\r\n";
            ++tables;
        }
    }
    page += "</BODY></HTML>\r\n";
    std::string path = folder + "/PAGE.HTML";
    WriteFile(path, std::vector<unsigned char>(page.begin(), page.end()));
    return path;
}
