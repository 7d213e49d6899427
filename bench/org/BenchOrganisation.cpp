/*
 * Builds a made-up organisation in memory as three byte strings, for sections, users and
 * relations, and writes each to its own file in one folder. Sections and users do not name their
 * parents; the relations alone tie them together. Everything follows from the struct's fields, so
 * equal fields give equal records.
 */
#include "BenchOrganisation.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "host/data/OrgFileFormat.h"
#include "host/data/OrgFileStdio.h"

BenchOrganisation BenchOrganisation::Chart()
{
    BenchOrganisation organisation;
    organisation.bigSectionUsers = 1000;
    organisation.width = 20;
    organisation.links = {{10000, kChartViewer}, {10001, kChartViewer}};
    return organisation;
}

void BenchOrganisation::Write(const char* folder) const
{
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);
    std::string sections;
    std::string users;
    std::string relations;
    SectionRecord root{};
    root.id = 10;
    std::strcpy(root.name, "本社");
    root.displayOrder = 10;
    OrgFileFormat::AppendSection(sections, root);
    for (int i = 0; i < kSections; ++i) {
        SectionRecord section{};
        section.id = 100 + i;
        std::snprintf(section.name, sizeof section.name, "第%d課", i);
        section.displayOrder = static_cast<uint32_t>(10 + i % 10);
        OrgFileFormat::AppendSection(sections, section);
        // With width 10, sections 0 to 9 hang under the root, 10 to 19 under section 100 and 20
        // under 101. A parent always has a lower id, so no cycle arises; width must be at least 1.
        int32_t parent = i < width ? 10 : 100 + (i - width) / width;
        OrgFileFormat::AppendRelation(relations, RelationRecord{parent, section.id, 0, 0});
    }
    auto user = std::make_unique<UserRecord>();
    for (int i = 0; i < kUsers; ++i) {
        std::memset(user.get(), 0, sizeof(UserRecord));
        user->id = 10000 + i;
        std::snprintf(user->name, sizeof user->name, "社員%d", i);
        std::snprintf(user->password, sizeof user->password, "pw%d", i);
        std::strcpy(user->text1, "内線 1234 / 東京本社 3 階");
        user->level = LevelOf(user->id);
        user->displayOrder = static_cast<uint32_t>(10 + i);
        OrgFileFormat::AppendUser(users, *user, true);
        // The remainder skips section 100: with 500 big-section users, user 500 goes to 601, 998
        // to 1099 and 999 to 101.
        int32_t section = i < bigSectionUsers ? usersSection : 101 + i % (kSections - 1);
        OrgFileFormat::AppendRelation(relations, RelationRecord{section, user->id, 0, 0});
    }
    for (const auto& link : links) {
        OrgFileFormat::AppendRelation(relations, RelationRecord{link.first, link.second, 1, 0});
    }
    const std::string path = std::string(folder) + "/";
    OrgFileStdio files;
    files.WriteAll(path + "SECTION10", sections);
    files.WriteAll(path + "USER10", users);
    files.WriteAll(path + "RELATION10", relations);
    // An AUTHOR10 left from an earlier run would otherwise stay beside the new files.
    files.Remove(path + "AUTHOR10");
}
