// The help content tool: writes help\ of the program folder from the help sources and reads
// every file back through the program's own readers, so that a mistake in the content fails
// the build. Run by the build; no part of the program.
//
//   helpcontent SOURCES OUTPUT
//
// SOURCES is plugins/assistant/help: its ".txt" files become the assistant's inverted text
// files (".dat"), its ".html" files the help pages, both in code page 932 with CR LF line ends;
// the pictures are drawn here, with the text labels of SOURCES/labels. OUTPUT gets "help\".
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ContentChecks.h"
#include "HelpPictures.h"
#include "HelpTexts.h"

namespace fs = std::filesystem;

namespace {

int Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 1 : 0;
}

// The texts and pages; the pages written, by their path from OUTPUT.
int WriteTexts(const fs::path& sources, const fs::path& output, std::vector<std::string>* pages)
{
    int ok = 1;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        const fs::path file = entry.path();
        const std::string extension = file.extension().string();
        if (!entry.is_regular_file() || (extension != ".txt" && extension != ".html")) continue;
        std::ifstream in(file, std::ios::binary);
        const std::string utf8((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::string sjis;
        int badLine = 0;
        if (!HelpTexts::ToShiftJis(utf8, &sjis, &badLine)) {
            fprintf(stderr, "%s:%d: not in code page 932\n", file.c_str(), badLine);
            ok = 0;
            continue;
        }
        fs::path relative = fs::path("help") / fs::relative(file, sources);
        std::string text = HelpTexts::WithCrLf(sjis);
        if (extension == ".txt") {
            relative.replace_extension(".dat");
            text = HelpTexts::Inverted(text);
        } else {
            pages->push_back(relative.generic_string());
        }
        ok &= Write(output / relative, text);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: helpcontent SOURCES OUTPUT\n");
        return 2;
    }
    const fs::path sources = fs::absolute(argv[1]);
    const fs::path output = fs::absolute(argv[2]);
    HelpPictures::Labels labels;
    if (!HelpPictures::ReadLabels((sources / "labels").string(), &labels)) {
        fprintf(stderr, "%s: a label does not read\n", (sources / "labels").c_str());
        return 1;
    }
    std::string error;
    const std::vector<HelpPictures::Picture> pictures = HelpPictures::Draw(labels, &error);
    if (pictures.empty()) {
        fprintf(stderr, "pictures: %s\n", error.c_str());
        return 1;
    }
    fs::remove_all(output / "help");
    int ok = 1;
    for (const HelpPictures::Picture& picture : pictures) {
        const std::vector<uint8_t> bytes =
            picture.pcf ? picture.canvas.Pcf() : picture.canvas.Bmp();
        ok &= Write(output / picture.path, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<std::string> pages;
    ok &= WriteTexts(sources, output, &pages);
    if (!ok || chdir(output.c_str()) != 0) {
        fprintf(stderr, "%s: help not written\n", output.c_str());
        return 1;
    }
    const std::vector<std::string> problems = ContentChecks::Run(pictures, pages);
    for (const std::string& problem : problems)
        fprintf(stderr, "help content: %s\n", problem.c_str());
    if (!problems.empty()) return 1;
    printf("help content: %zu pictures, %zu pages written to %s/help\n", pictures.size(),
           pages.size(), output.c_str());
    return 0;
}
